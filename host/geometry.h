/*
 * The main window's geometry, worked out from the line height: sizes of
 * the layout and the window's first place on the screen.  No window code:
 * the system metrics come in as numbers.
 */
#ifndef GEOMETRY_H
#define GEOMETRY_H

struct HostMetrics {
    int frameX, frameY;         /* sizing border */
    int caption;                /* caption height */
    int screenX, screenY;
};

struct HostLayout {
    int lineDepth;              /* height of one row */
    int gap;                    /* space between rows and around the command box */
    int buttonWidth;            /* 3 x lineDepth */
    int minWidth;               /* 9 x lineDepth, the least client width */
    int clientDepth;            /* 3 x lineDepth + 3 x gap, the fixed client height */
};

struct HostPlace {
    int left, top, width, height;   /* window rectangle */
};

/* The layout for a line height and gap. */
HostLayout Geometry_Layout(int lineDepth, int gap);

/* Window height for the fixed client height. */
int Geometry_WindowDepth(const HostLayout &layout, const HostMetrics &metrics);

/* The first place of the window from the settings: the client width
 * raised to minWidth and lowered to the screen width, and the window moved
 * back so that it ends at the screen's right and bottom edges at most. */
HostPlace Geometry_StartPlace(const HostLayout &layout, const HostMetrics &metrics,
                              int left, int top, int clientWidth);

#endif
