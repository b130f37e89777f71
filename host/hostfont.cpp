/* The host font: applied from section "Font" and chosen in the font dialog. */
#include <windows.h>
#include <commdlg.h>
#include <string.h>
#include "korvlazy.h"
#include "parse.h"
#include "settings.h"
#include "mainwnd.h"

/* A font description from section "Font", with the given defaults for
 * the size and the face. */
static LOGFONTA Font_Read(int defaultSize, const char *defaultFace)
{
    LOGFONTA font;
    // Fields not set below stay zero; a zero lfWidth lets the system choose the width that suits
    // the height.
    memset(&font, 0, sizeof font);
    // A positive height asks for a cell height, a negative one for a character height without
    // internal leading.
    font.lfHeight = GetPrivateProfileIntA("Font", "FontSize", defaultSize, KORVEX_INI);
    font.lfWeight = GetPrivateProfileIntA("Font", "FontWeight", FW_NORMAL, KORVEX_INI);
    font.lfItalic = (BYTE)GetPrivateProfileIntA("Font", "FontItalic", 0, KORVEX_INI);
    font.lfUnderline = (BYTE)GetPrivateProfileIntA("Font", "FontULine", 0, KORVEX_INI);
    font.lfStrikeOut = (BYTE)GetPrivateProfileIntA("Font", "FontStrike", 0, KORVEX_INI);
    font.lfPitchAndFamily = (BYTE)GetPrivateProfileIntA("Font", "FontPitch", 50, KORVEX_INI);
    font.lfCharSet = ANSI_CHARSET;
    GetPrivateProfileStringA("Font", "FontFace", defaultFace, font.lfFaceName,
                             sizeof font.lfFaceName, KORVEX_INI);
    return font;
}

/* The height of one row in the font: character height, internal leading
 * and six pixels. */
static int Font_LineDepth(HWND window, HFONT font)
{
    TEXTMETRICA metrics;
    HDC dc = GetDC(window);
    // The metrics are those of the font selected in the device context. The old font goes back
    // before the release, so that this one can be deleted later. A height of 16 with a leading of
    // 3 gives a row of 25.
    HGDIOBJ old = SelectObject(dc, font);
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return metrics.tmHeight + metrics.tmInternalLeading + 6;
}

void ApplyHostFont(HostWindow *host)
{
    HFONT stock = (HFONT)GetStockObject(SYSTEM_FONT);
    LOGFONTA description = Font_Read(16, "System");
    HFONT font = CreateFontIndirectA(&description);
    if (font == NULL)
        font = stock;
    const HWND controls[] = { host->command, host->ok, host->cancel };
    for (HWND control : controls)
        SendMessageA(control, WM_SETFONT, (WPARAM)font, TRUE);
    // Deleted only after the controls have been given the new font, since they draw with the
    // handle without owning it. The stock font stands in when creation fails and is not ours to
    // delete.
    if (host->font != NULL && host->font != stock)
        DeleteObject(host->font);
    host->font = font;

    // Read before the layout is replaced, because it is the divisor for the new width. It must not
    // be zero: MulDiv would return -1.
    int oldDepth = host->layout.lineDepth;
    int lineDepth = Font_LineDepth(host->window, font);
    host->layout = Geometry_Layout(lineDepth, lineDepth / 3);

    RECT r;
    GetWindowRect(host->window, &r);
    // The width keeps its proportion to the row height: 500 pixels at depth 20 become 625 at depth
    // 25. The height is rebuilt from the layout instead, as the client depth is fixed.
    int width = MulDiv(r.right - r.left, lineDepth, oldDepth);
    int height = host->layout.clientDepth + GetSystemMetrics(SM_CYCAPTION)
                 + 2 * GetSystemMetrics(SM_CYFRAME);
    SetWindowPos(host->window, NULL, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Settings_WriteInt("Korvex", "MainEditDepth", lineDepth);
}

void ChooseHostFont(HostWindow *host)
{
    /* The dialog opens on the font in use. */
    LOGFONTA chosen;
    if (GetObjectA(host->font, sizeof chosen, &chosen) != sizeof chosen)
        chosen = Font_Read(16, "System");
    CHOOSEFONTA dialog;
    memset(&dialog, 0, sizeof dialog);
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = host->window;
    dialog.lpLogFont = &chosen;
    dialog.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
    auto chooseFont = KORV_COMDLG(ChooseFontA);
    if (chooseFont == NULL || !chooseFont(&dialog))
        return;

    HFONT trial = CreateFontIndirectA(&chosen);
    if (trial == NULL) {
        HostMessage("An unexpected error has occurred: Korvex cannot create the font you requested.");
        return;
    }
    DeleteObject(trial);

    Settings_WriteInt("Font", "FontSize", chosen.lfHeight);
    Settings_WriteInt("Font", "FontWeight", chosen.lfWeight);
    Settings_WriteInt("Font", "FontItalic", chosen.lfItalic);
    Settings_WriteInt("Font", "FontULine", chosen.lfUnderline);
    Settings_WriteInt("Font", "FontStrike", chosen.lfStrikeOut);
    Settings_WriteInt("Font", "FontPitch", chosen.lfPitchAndFamily);
    WritePrivateProfileStringA("Font", "FontFace", chosen.lfFaceName, KORVEX_INI);
    ApplyHostFont(host);
}
