#pragma once

#include <QString>

class QImage;

// Replaces `path` whole with a PNG of `image`; the problem, or empty.
QString writePicture(const QString &path, const QImage &image);
