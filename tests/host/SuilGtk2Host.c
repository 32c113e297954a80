/* An LV2 host that shows a plug-in's X11 UI as Ardour 7 shows it: embedded with suil (its X11 in
   GTK 2 wrapper) in a resizable GTK 2 window, the plug-in instance handed to the UI (instance
   access), the ports' writes and touches taken and written to a file.

     suil-gtk2-host BUNDLE PLUGIN_URI UI_URI DONE_FILE [PORTS_FILE]

   BUNDLE holds libKrumb.so, the plug-in's library and its UI's. The window, titled "Krumb", stays
   open until DONE_FILE exists. Each port write goes to PORTS_FILE as "write PORT VALUE", each touch
   as "touch PORT on" or "touch PORT off". */

#include <lv2/core/lv2.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>
#include <suil/suil.h>

#include <gtk/gtk.h>

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static const char* doneFile;
static const char* portsFile;

static char uris[64][256];
static LV2_URID numUris;

static LV2_URID mapUri (LV2_URID_Map_Handle handle, const char* uri)
{
    (void) handle;
    for (LV2_URID i = 0; i < numUris; ++i)
        if (strcmp (uris[i], uri) == 0)
            return i + 1;
    if (numUris == 64 || strlen (uri) >= sizeof uris[0])
        return 0;
    strcpy (uris[numUris], uri);
    return ++numUris;
}

static void logLine (const char* line)
{
    if (portsFile == NULL)
        return;
    FILE* file = fopen (portsFile, "a");
    if (file != NULL)
    {
        fprintf (file, "%s\n", line);
        fclose (file);
    }
}

static void writePort (SuilController controller, uint32_t port, uint32_t size, uint32_t protocol, const void* buffer)
{
    (void) controller;
    if (protocol != 0 || size != sizeof (float))
        return;
    char line[64];
    snprintf (line, sizeof line, "write %u %g", port, (double) *(const float*) buffer);
    logLine (line);
}

static void touchPort (SuilController controller, uint32_t port, bool grabbed)
{
    (void) controller;
    char line[64];
    snprintf (line, sizeof line, "touch %u %s", port, grabbed ? "on" : "off");
    logLine (line);
}

static gboolean lookForDone (gpointer window)
{
    if (access (doneFile, F_OK) == 0)
    {
        gtk_widget_destroy (GTK_WIDGET (window));
        return FALSE;
    }
    return TRUE;
}

int main (int argc, char** argv)
{
    if (argc < 5 || argc > 6)
    {
        fprintf (stderr, "usage: suil-gtk2-host BUNDLE PLUGIN_URI UI_URI DONE_FILE [PORTS_FILE]\n");
        return 2;
    }
    const char *bundle = argv[1], *pluginUri = argv[2], *uiUri = argv[3];
    doneFile = argv[4];
    portsFile = argc == 6 ? argv[5] : NULL;

    char bundlePath[4096], binary[4096];
    snprintf (bundlePath, sizeof bundlePath, "%s/", bundle);
    snprintf (binary, sizeof binary, "%s/libKrumb.so", bundle);

    void* library = dlopen (binary, RTLD_NOW | RTLD_LOCAL);
    const LV2_Descriptor* (*entry) (uint32_t) = library != NULL ? (const LV2_Descriptor* (*) (uint32_t)) dlsym (library, "lv2_descriptor") : NULL;
    const LV2_Descriptor* descriptor = entry != NULL ? entry (0) : NULL;
    if (descriptor == NULL)
    {
        fprintf (stderr, "suil-gtk2-host: no LV2 plug-in in %s\n", binary);
        return 1;
    }

    LV2_URID_Map map = { NULL, mapUri };
    const LV2_Feature mapFeature = { LV2_URID__map, &map };
    const LV2_Feature* const pluginFeatures[] = { &mapFeature, NULL };
    LV2_Handle plugin = descriptor->instantiate (descriptor, 48000.0, bundlePath, pluginFeatures);
    if (plugin == NULL)
    {
        fprintf (stderr, "suil-gtk2-host: the plug-in refused to be instantiated\n");
        return 1;
    }
    if (descriptor->activate != NULL)
        descriptor->activate (plugin);

    suil_init (&argc, &argv, SUIL_ARG_NONE);
    gtk_init (&argc, &argv);

    GtkWidget* window = gtk_window_new (GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title (GTK_WINDOW (window), "Krumb");
    gtk_window_set_resizable (GTK_WINDOW (window), TRUE);
    g_signal_connect (window, "destroy", G_CALLBACK (gtk_main_quit), NULL);

    SuilHost* host = suil_host_new (writePort, NULL, NULL, NULL);
    suil_host_set_touch_func (host, touchPort);
    const LV2_Feature instanceFeature = { LV2_INSTANCE_ACCESS_URI, plugin };
    const LV2_Feature* const uiFeatures[] = { &mapFeature, &instanceFeature, NULL };
    SuilInstance* ui = suil_instance_new (host, NULL, LV2_UI__GtkUI, pluginUri, uiUri, LV2_UI__X11UI, bundlePath, binary, uiFeatures);
    if (ui == NULL)
    {
        fprintf (stderr, "suil-gtk2-host: the UI refused to be instantiated\n");
        return 1;
    }

    gtk_container_add (GTK_CONTAINER (window), GTK_WIDGET (suil_instance_get_widget (ui)));
    gtk_widget_show_all (window);
    g_timeout_add (100, lookForDone, window);
    gtk_main();

    suil_instance_free (ui);
    suil_host_free (host);
    if (descriptor->deactivate != NULL)
        descriptor->deactivate (plugin);
    descriptor->cleanup (plugin);
    dlclose (library);
    return 0;
}
