/*
 * Geometry of the message box: how wide the text block grows, where the
 * text, the icon and the buttons go.  No window code here; the caller
 * supplies the text measurement.
 */
#ifndef MSGBOX_LAYOUT_H
#define MSGBOX_LAYOUT_H

#define MSGBOX_ICON_SIZE 32

struct MsgBoxMetrics {
    int unitX, unitY;        /* logical pixels per inch / 8 */
    int frameX, captionY;    /* window frame width, caption plus frame height */
    int lineHeight;          /* the font's first measuring height */
    int maxTextWidth;        /* the widening stops here (the screen's width) */
};

struct MsgBoxRect {
    int left, top, right, bottom;
};

struct MsgBoxGeometry {
    MsgBoxRect text;         /* client coordinates of the text */
    int width, height;       /* the window */
    int buttonY, buttonWidth, buttonHeight;
    int firstButtonX, secondButtonX;   /* secondButtonX is -1 for a single button */
};

/* Wraps the text to the given width: sets the widest line and the height,
 * as DrawText's DT_CALCRECT | DT_WORDBREAK does. */
typedef void (*MsgBoxMeasureFn)(void *context, int width, int *right, int *bottom);

/* Widens the text block from 32 units in steps of 8 units until it is more
 * than one and a half times as wide as it is tall, or as wide as the
 * screen allows.  Returns the block's width and height. */
void MsgBox_MeasureText(const MsgBoxMetrics &m, MsgBoxMeasureFn measure, void *context,
                        int *width, int *height);

/* Places text, window and buttons for a measured block. */
MsgBoxGeometry MsgBox_Layout(const MsgBoxMetrics &m, int textWidth, int textHeight,
                             bool hasIcon, bool twoButtons);

#endif
