; Krumb's uninstaller, which Uninstall.exe (UninstallLauncher.cpp) carries and runs:
;   makensis -DVERSION=<version> -DCOPYRIGHT=<line> -DOUTFILE=<KrumbUninstall.exe> KrumbUninstall.nsi
;   KrumbUninstall.exe [/S] /D=<the renderer's folder>
; Built as a program of its own rather than with NSIS's WriteUninstaller: NSIS's uninstaller
; hands the work to a copy of itself and exits at once with 0, so a script or Add/Remove
; Programs could never learn that a file stayed. This one does the work itself and its exit code
; says how it went: 0 removed, 1 cancelled, 2 nothing changed because a file is in use.
; It removes the plug-ins, the renderer, the PATH entry and the Add/Remove Programs entry; it
; keeps all of them while any file it owns cannot be removed. Uninstall.exe, which cannot be
; removed while it runs, and the folders are Uninstall.exe's to remove. The user's presets stay.
!include "Krumb.nsh"
!include MUI2.nsh

Name "Krumb ${VERSION}"
Caption "Krumb ${VERSION} Uninstall"
OutFile "${OUTFILE}"
BrandingText "Krumb ${VERSION}"
InstallButtonText "Uninstall"
!insertmacro KRUMB_VERSION_INFO "Krumb ${VERSION} Uninstall"
!define MUI_ICON "${NSISDIR}\Contrib\Graphics\Icons\modern-uninstall.ico"

!define MUI_WELCOMEPAGE_TITLE "Uninstall Krumb ${VERSION}"
!define MUI_WELCOMEPAGE_TEXT "This removes the Krumb plug-ins from $COMMONFILES64\VST3 and $COMMONFILES64\CLAP and krumb-render from $INSTDIR, with its PATH entry.$\r$\n$\r$\n\
Your presets stay in %APPDATA%\Application Support\Quellbrook Labs\Krumb\Presets.$\r$\n$\r$\n\
Close your DAW first, then click Uninstall."
!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_HEADER_TEXT "Uninstalling"
!define MUI_PAGE_HEADER_SUBTEXT "Please wait while Krumb ${VERSION} is being uninstalled."
!define MUI_INSTFILESPAGE_FINISHHEADER_TEXT "Krumb was removed"
!define MUI_INSTFILESPAGE_FINISHHEADER_SUBTEXT "Nothing of Krumb is left on this computer but your presets, which stay in %APPDATA%\Application Support\Quellbrook Labs\Krumb\Presets."
!define MUI_INSTFILESPAGE_ABORTHEADER_TEXT "Krumb was not removed"
!define MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT "Close your DAW and run the uninstaller again."
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
    ${If} $INSTDIR == ""
        MessageBox MB_OK|MB_ICONSTOP "Run Uninstall.exe to uninstall Krumb." /SD IDOK
        SetErrorLevel 1
        Quit
    ${EndIf}
FunctionEnd

Section "Uninstall Krumb"
    !insertmacro KRUMB_REFUSE_WHILE_HELD "Uninstall stopped"

    RMDir /r "${BUNDLE_FOLDER}"
    Delete "${CLAP_FILE}"
    Delete "${RENDERER_FILE}"
    ${If} ${FileExists} "${BUNDLE_FOLDER}\*.*"
    ${OrIf} ${FileExists} "${CLAP_FILE}"
    ${OrIf} ${FileExists} "${RENDERER_FILE}"
        SetErrorLevel ${EXIT_FILES_IN_USE}
        Abort "Uninstall stopped: a file could not be removed. Close your DAW and run this again."
    ${EndIf}
    RMDir "$COMMONFILES64\VST3" ; only if nothing else is in it
    RMDir "${CLAP_FOLDER}"

    DetailPrint "Removing $INSTDIR from the PATH"
    !insertmacro KRUMB_CHANGE_PATH "-"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    DetailPrint "Your presets stay in %APPDATA%\Application Support\Quellbrook Labs\Krumb\Presets"
SectionEnd
