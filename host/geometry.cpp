/*
 * Derives the row-based sizes from the line height and gap, then adds frame and caption metrics to
 * turn client sizes into window sizes.
 */
#include "geometry.h"

HostLayout Geometry_Layout(int lineDepth, int gap)
{
    HostLayout layout;
    layout.lineDepth = lineDepth;
    layout.gap = gap;
    layout.buttonWidth = 3 * lineDepth;
    layout.minWidth = 9 * lineDepth;
    layout.clientDepth = 3 * lineDepth + 3 * gap;
    return layout;
}

int Geometry_WindowDepth(const HostLayout &layout, const HostMetrics &metrics)
{
    return layout.clientDepth + metrics.caption + 2 * metrics.frameY;
}

HostPlace Geometry_StartPlace(const HostLayout &layout, const HostMetrics &metrics,
                              int left, int top, int clientWidth)
{
    if (clientWidth < layout.minWidth)
        clientWidth = layout.minWidth;
    // The screen limit comes last, so it wins over minWidth on a narrow screen.
    if (clientWidth > metrics.screenX)
        clientWidth = metrics.screenX;

    HostPlace place;
    place.width = clientWidth + 2 * metrics.frameX;
    place.height = Geometry_WindowDepth(layout, metrics);
    // With screenX 1024, a width of 300 at left 900 moves to 724; a width of 1032 at left 0 gives
    // -8.
    place.left = left + place.width >= metrics.screenX ? metrics.screenX - place.width : left;
    place.top = top + place.height >= metrics.screenY ? metrics.screenY - place.height : top;
    return place;
}
