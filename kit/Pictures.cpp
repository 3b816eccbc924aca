#include "kit/Pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSaveFile>

#include "platform/AppPaths.h"

namespace Pictures {

namespace {
const QString kFolder = QStringLiteral("picture");

QString writeBytes(const QByteArray& bytes, const QString& path) {
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return QStringLiteral("图片文件不能写入：") + QDir::toNativeSeparators(path);
    return {};
}
}  // namespace

QString PathOf(const QString& name) {
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1String("..")))
        return {};
    return AppPaths::inside(kFolder, name);
}

bool EnsureFolder() { return QDir().mkpath(AppPaths::path(kFolder)); }

QString WriteJpeg(const QImage& image, const QString& target) {
    const QString path = PathOf(target);
    if (path.isEmpty()) return kBadNameText;
    if (!EnsureFolder())
        return QStringLiteral("不能建立图片文件夹：") + QDir::toNativeSeparators(AppPaths::path(kFolder));
    // JPEG has no transparency: transparent parts become white rather than black.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter(&flat).drawImage(0, 0, image);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || !flat.save(&out, "JPG", 85) || !out.commit())
        return QStringLiteral("图片文件不能写入：") + QDir::toNativeSeparators(path);
    return {};
}

QString FileImage(const QString& source, const QString& target) {
    const QString path = PathOf(target);
    if (path.isEmpty()) return kBadNameText;
    const QString ext = QFileInfo(source).suffix().toLower();
    QFile in(source);
    const QByteArray bytes = in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    QImage image;
    if (bytes.isEmpty() || !image.loadFromData(bytes))
        return QStringLiteral("图片文件不能读取：") + QDir::toNativeSeparators(source);
    if (ext == QLatin1String("jpg")) {
        if (!EnsureFolder())
            return QStringLiteral("不能建立图片文件夹：") + QDir::toNativeSeparators(AppPaths::path(kFolder));
        return writeBytes(bytes, path);
    }
    if (ext == QLatin1String("bmp") || ext == QLatin1String("gif") || ext == QLatin1String("png"))
        return WriteJpeg(image, target);
    return {};  // other kinds (".jpeg" too) are read but not filed
}

void Show(QLabel* box, const QImage& image) {
    if (image.isNull()) {
        box->clear();
        return;
    }
    const QSize room = box->contentsRect().size();
    QPixmap pix = QPixmap::fromImage(image);
    if (pix.width() > room.width() || pix.height() > room.height())
        pix = pix.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    box->setPixmap(pix);
}

}  // namespace Pictures
