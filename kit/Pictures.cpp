/*
 * Keeps pictures as files in one folder and reports each failure as a text to show, with an empty
 * text for success or nothing to do. Target names go through PathOf before the disk is touched,
 * and source files go through decode before they are stored. Writing uses QSaveFile, so an
 * existing picture is replaced only at the final commit. ChooseImage alone talks to the user; the
 * others leave the message to their caller.
 */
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
#include "platform/Prompt.h"

namespace Pictures {

namespace {
const QString kFolder = QStringLiteral("picture");

QString unreadable(const QString& source) {
    return QStringLiteral("图片文件不能读取：") + QDir::toNativeSeparators(source);
}

// Reads and decodes the whole file. A JPEG cut short still decodes (the rest comes out grey), so it
// must also end with its end-of-image marker.
QString decode(const QString& source, QByteArray& bytes, QImage& image) {
    // Hands back both the raw bytes and the decoded image, because FileImage stores the bytes of a
    // ".jpg" and converts the image of the other kinds.
    QFile in(source);
    bytes = in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    if (bytes.isEmpty() || !image.loadFromData(bytes) || image.isNull()) return unreadable(source);
    // The first two bytes tell a JPEG, whatever the file's extension says.
    if (bytes.startsWith("\xFF\xD8")) {
        // Zero bytes and line ends after the marker are tolerated: with 1000 bytes of which the
        // last three are zeros, `end` stops at 997 and the bytes at 995 and 996 are compared.
        qsizetype end = bytes.size();
        while (end > 0 && (bytes[end - 1] == '\0' || bytes[end - 1] == '\n' || bytes[end - 1] == '\r')) --end;
        if (end < 2 || bytes.mid(end - 2, 2) != QByteArray("\xFF\xD9", 2)) return unreadable(source);
    }
    return {};
}

QString writeBytes(const QByteArray& bytes, const QString& path) {
    QSaveFile out(path);
    // The order matters: a failed open or a short write skips the commit, and QSaveFile then drops
    // its temporary file and leaves the old one in place.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return QStringLiteral("图片文件不能写入：") + QDir::toNativeSeparators(path);
    return {};
}
}  // namespace

QString PathOf(const QString& name) {
    // ".." is refused anywhere in the name, so "a..jpg" is turned down as well. The callers here
    // answer the empty path with kBadNameText.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1String("..")))
        return {};
    return AppPaths::inside(kFolder, name);
}

// mkpath also succeeds when the folder is already there, so this can be called before each write.
bool EnsureFolder() { return QDir().mkpath(AppPaths::path(kFolder)); }

QString WriteJpeg(const QImage& image, const QString& target) {
    const QString path = PathOf(target);
    if (path.isEmpty()) return kBadNameText;
    if (!EnsureFolder())
        return QStringLiteral("不能建立图片文件夹：") + QDir::toNativeSeparators(AppPaths::path(kFolder));
    // JPEG has no transparency: transparent parts become white rather than black.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    // The unnamed painter ends with this statement, so drawing is finished before the image is
    // saved.
    QPainter(&flat).drawImage(0, 0, image);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || !flat.save(&out, "JPG", 85) || !out.commit())
        return QStringLiteral("图片文件不能写入：") + QDir::toNativeSeparators(path);
    return {};
}

QString ChooseImage() {
    const QString path =
        Prompt::OpenFile(QStringLiteral("选择图片"), {}, QStringLiteral("图片文件 (*.bmp *.jpg *.png)"));
    if (path.isEmpty()) return {};
    // The refusal is shown here, so a caller need not tell it from a cancelled dialog: both give
    // an empty path.
    if (const QString why = ImageRefusal(path); !why.isEmpty()) {
        Prompt::Info(why);
        return {};
    }
    return path;
}

QString FileImage(const QString& source, const QString& target) {
    const QString path = PathOf(target);
    if (path.isEmpty()) return kBadNameText;
    // Lower case makes "PHOTO.JPG" count as "jpg".
    const QString ext = QFileInfo(source).suffix().toLower();
    QByteArray bytes;
    QImage image;
    // Decoding comes before the extension is looked at, so a damaged file is reported even when
    // its kind would not be stored.
    if (const QString why = decode(source, bytes, image); !why.isEmpty()) return why;
    if (ext == QLatin1String("jpg")) {
        if (!EnsureFolder())
            return QStringLiteral("不能建立图片文件夹：") + QDir::toNativeSeparators(AppPaths::path(kFolder));
        return writeBytes(bytes, path);
    }
    if (ext == QLatin1String("bmp") || ext == QLatin1String("gif") || ext == QLatin1String("png"))
        return WriteJpeg(image, target);
    return {};  // other kinds (".jpeg" too) are read but not filed
}

QString ImageRefusal(const QString& source) {
    QByteArray bytes;
    QImage image;
    return decode(source, bytes, image);
}

QString Rename(const QString& from, const QString& to) {
    const QString source = PathOf(from), target = PathOf(to);
    if (source.isEmpty() || target.isEmpty()) return kBadNameText;
    // Equal names must leave here, since the next step removes the target and would delete the
    // picture itself. A missing source counts as success: the record simply has no picture.
    if (source == target || !QFile::exists(source)) return {};
    // QFile::rename does not overwrite, so an existing target has to go first.
    if (QFile::exists(target) && !QFile::remove(target))
        return QStringLiteral("图片文件不能写入：") + QDir::toNativeSeparators(target);
    if (!QFile::rename(source, target))
        return QStringLiteral("图片文件不能写入：") + QDir::toNativeSeparators(target);
    return {};
}

void Show(QLabel* box, const QImage& image) {
    if (image.isNull()) {
        box->clear();
        return;
    }
    const QSize room = box->contentsRect().size();
    QPixmap pix = QPixmap::fromImage(image);
    // Small pictures keep their size; 800 x 600 in a room of 200 x 200 becomes 200 x 150.
    if (pix.width() > room.width() || pix.height() > room.height())
        pix = pix.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    box->setPixmap(pix);
}

}  // namespace Pictures
