#include "ScreenGrab.h"

#include "process/WindowsApi.h"

namespace ScreenGrab
{
    // The screen's device context holds what the display shows, whichever process drew it
    // (under Wine it is read back from the X server).
    juce::String savePng (juce::Rectangle<int> area, const juce::File& png)
    {
        const int width = area.getWidth(), height = area.getHeight();
        png.deleteFile();

        HDC screen = GetDC (nullptr);
        HDC memory = CreateCompatibleDC (screen);
        BITMAPINFO info {};
        info.bmiHeader.biSize = sizeof (info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height; // top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection (memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        const auto previous = SelectObject (memory, bitmap);
        const bool copied = bitmap != nullptr && BitBlt (memory, 0, 0, width, height, screen, area.getX(), area.getY(), SRCCOPY) != 0;

        juce::Image image (juce::Image::RGB, width, height, false);
        if (copied)
        {
            GdiFlush();
            const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
            for (int y = 0; y < height; ++y)
            {
                const auto* row = static_cast<const juce::uint8*> (bits) + (size_t) y * (size_t) width * 4;
                for (int x = 0; x < width; ++x)
                    pixels.setPixelColour (x, y, juce::Colour (row[x * 4 + 2], row[x * 4 + 1], row[x * 4]));
            }
        }

        SelectObject (memory, previous);
        if (bitmap != nullptr)
            DeleteObject (bitmap);
        DeleteDC (memory);
        ReleaseDC (nullptr, screen);

        if (! copied)
            return "cannot read the screen";

        juce::PNGImageFormat format;
        juce::FileOutputStream stream (png);
        if (! stream.openedOk() || ! format.writeImageToStream (image, stream))
            return "cannot write " + png.getFullPathName();

        return {};
    }
}
