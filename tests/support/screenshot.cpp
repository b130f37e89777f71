/*
 * Copies pixels from a device context into an Image, and can write the whole screen to a PNG. The
 * two capture functions differ in the context and size they hand to Image_FromDC, which copies
 * through a temporary 32-bit bitmap whose memory it can read.
 */
#include "korvtest.h"

namespace korvtest {

static Image Image_FromDC(HDC source, int x, int y, int width, int height)
{
    Image image;
    BITMAPINFO bmi;
    ZeroMemory(&bmi, sizeof bmi);
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = width;
    bmi.bmiHeader.biHeight = -height;   /* top row first */
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;

    void *bits = NULL;
    HDC memory = CreateCompatibleDC(source);
    HBITMAP bitmap = CreateDIBSection(memory, &bmi, DIB_RGB_COLORS, &bits, NULL, 0);
    if (bitmap == NULL) {
        DeleteDC(memory);
        return image;
    }
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, source, x, y, SRCCOPY);
    // GDI may still hold the copy in its batch; the flush finishes it before bits is read.
    GdiFlush();
    image.width = width;
    image.height = height;
    image.pixels.assign((uint32_t *)bits, (uint32_t *)bits + (size_t)width * height);
    // Clears the unused top byte: 0xff102030 becomes 0x00102030, so equal colours compare equal.
    for (uint32_t &p : image.pixels)
        p &= 0xffffff;
    // A bitmap cannot be deleted while it is selected.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return image;
}

Image CaptureClient(HWND window)
{
    RECT r;
    GetClientRect(window, &r);
    HDC dc = GetDC(window);
    Image image = Image_FromDC(dc, 0, 0, r.right, r.bottom);
    ReleaseDC(window, dc);
    return image;
}

Image CaptureScreen()
{
    HDC dc = GetDC(NULL);
    Image image = Image_FromDC(dc, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    ReleaseDC(NULL, dc);
    return image;
}

bool Screenshot(const std::string &name, HWND window)
{
    if (window)
        WaitPainted(window);
    return SavePng(CaptureScreen(), OutputDir() + "\\" + name + ".png");
}

}  // namespace korvtest
