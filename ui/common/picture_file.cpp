/*
 * Encodes an image as PNG in memory before touching the disk, so a failed encoding leaves the
 * existing file as it was.
 */
#include "ui/common/picture_file.h"

#include "model/spreadsheet_files.h"

#include <QBuffer>
#include <QImage>

QString writePicture(const QString &path, const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return describeFileProblem(path, QStringLiteral("无法生成图片"));
    return replaceWhole(path, std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
}
