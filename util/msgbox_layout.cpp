/*
 * Computes the message box's geometry from plain numbers. MsgBox_MeasureText first finds a text
 * block clearly wider than tall by calling the supplied measurement with growing widths;
 * MsgBox_Layout then derives the window and button positions from that block.
 */
#include "msgbox_layout.h"

void MsgBox_MeasureText(const MsgBoxMetrics &m, MsgBoxMeasureFn measure, void *context,
                        int *width, int *height)
{
    int limit = 32 * m.unitX;
    int right = limit, bottom = m.lineHeight;

    for (;;) {
        measure(context, limit, &right, &bottom);
        if (right < 16 * m.unitX)
            right = 16 * m.unitX;
        // Integer form of right > 1.5 * bottom: 300 by 200 is widened further, 301 by 200 is
        // accepted.
        if (3 * bottom < 2 * right)
            break;
        /* Text made of many short lines never gets wide enough: the
         * screen's width ends the widening. */
        if (limit >= m.maxTextWidth)
            break;
        int next = right + 8 * m.unitX;
        if (next <= limit)          /* always make progress */
            next = limit + 8 * m.unitX;
        limit = next < m.maxTextWidth ? next : m.maxTextWidth;
    }
    *width = right;
    *height = bottom;
}

MsgBoxGeometry MsgBox_Layout(const MsgBoxMetrics &m, int textWidth, int textHeight,
                             bool hasIcon, bool twoButtons)
{
    MsgBoxGeometry g;

    if (hasIcon && textHeight < MSGBOX_ICON_SIZE)
        textHeight = MSGBOX_ICON_SIZE;
    g.text.left = hasIcon ? 2 * m.unitX + MSGBOX_ICON_SIZE : m.unitX;
    g.text.top = m.unitY;
    g.text.bottom = textHeight + m.unitY;
    g.text.right = textWidth + g.text.left;

    g.width = m.frameX + m.unitX + g.text.right;
    g.height = m.captionY + 4 * m.unitY + g.text.bottom;

    g.buttonWidth = 6 * m.unitX;
    g.buttonHeight = 2 * m.unitY;
    g.buttonY = g.text.bottom + m.unitY;
    if (twoButtons) {
        // Makes the left margin and the gap between the buttons equal. With unitX 12 and
        // text.right 396 the first button spans 92 to 164 and the second starts at 2 * (92 + 36) =
        // 256, again 92 further on.
        g.firstButtonX = (g.text.right - 10 * m.unitX) / 3;
        g.secondButtonX = 2 * (g.firstButtonX + 3 * m.unitX);
    } else {
        g.firstButtonX = (g.text.right - 4 * m.unitX) / 2;
        g.secondButtonX = -1;
    }
    return g;
}
