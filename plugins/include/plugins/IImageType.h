#pragma once
// An image type offered by a plug-in. The virtual order is part of the contract between the
// editor and every plug-in: append, never reorder.
#include "plugins/DeviceContext.h"

class IImageType {
public:
    // The editor destroys the object through this; the plug-in frees its memory.
    virtual ~IImageType() = default;

    // Opens the file as this type; true when it can be drawn.
    virtual bool Load(const char* path) = 0;

    // Draws the region around image pixel (originX, originY) at scale device pixels per image
    // pixel into a target of (left + right) x (above + below) device pixels, so that the image
    // pixel lands at device position (left, above). False when nothing was drawn.
    virtual bool Draw(DeviceContext* dc, int originX, int originY, double scale, int left, int right,
                      int above, int below) = 0;

    // A shortcut for an unscaled draw; each type gives its own rule.
    virtual bool DrawUnscaled(DeviceContext* dc, int x, int y, int cx, int cy) = 0;

    // File-dialog filter: description, '|', pattern.
    virtual const char* GetFileFilter() = 0;

    // Size of the loaded image in image pixels.
    virtual int GetHeight() = 0;
    virtual int GetWidth() = 0;

    // Whether the loaded image carries its own georeference.
    virtual bool HasGeoReference() { return false; }
};
