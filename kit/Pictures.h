#pragma once
// The one picture store of goods and members: plain JPEG files directly inside picture/ under the
// program home, named after the record (goods code + ".jpg", "HY" + member number + ".jpg", and
// "jxc.jpg" for a photo taken before a new goods has a code).
#include <QString>

class QImage;
class QLabel;

namespace Pictures {

inline const QString kCameraStem = QStringLiteral("jxc");
inline const QString kBadNameText = QStringLiteral("商品编号含有不能用于文件名的字符，不能保存图片！");

// The file `name` directly inside picture/; empty when the name is empty or holds a path separator
// or "..", so a record's number can never name a file elsewhere.
QString PathOf(const QString& name);
// Creates picture/ when it is missing; false when it cannot.
bool EnsureFolder();

// Why the image file cannot serve as a picture (it cannot be read, or does not decode to its end),
// empty when it can.
QString ImageRefusal(const QString& source);
// The open dialog for a picture file (".bmp", ".jpg", ".png"); a file that cannot serve as a picture is
// refused with its reason. Empty when cancelled or refused.
QString ChooseImage();
// Files the image `source` as picture/`target`: a ".jpg" is copied unchanged, ".bmp", ".gif" and
// ".png" are converted to JPEG; any other extension stores nothing. Returns why it failed (a bad
// target name, an image that does not decode, a write error), empty otherwise. The target is
// replaced whole or not at all, and no scratch file is left.
QString FileImage(const QString& source, const QString& target);
// Renames picture/`from` to picture/`to` (replacing it) when it exists, so a record's picture
// follows its new number; returns why it failed, empty otherwise.
QString Rename(const QString& from, const QString& to);
// Writes `image` as a JPEG file picture/`target`; returns why it failed, empty otherwise.
QString WriteJpeg(const QImage& image, const QString& target);

// Shows `image` in the label, scaled down to fit with its proportions kept (a null image clears it).
void Show(QLabel* box, const QImage& image);

}  // namespace Pictures
