#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>

#include "core/state/CommArgs.h"
#include "kit/Pictures.h"
#include "kit/dialogs/Spxxgl_Pic.h"
#include "kit/dialogs/Spxxgl_Pic2.h"
#include "platform/AppPaths.h"
#include "platform/Camera.h"
#include "tests/kit/KitFixture.h"

namespace {

class PicturesTest : public KitFixture {
protected:
    void TearDown() override {
        CameraView::setStandInFrame({});
        KitFixture::TearDown();
    }
    QString pictures() const { return AppPaths::path(QStringLiteral("picture")); }
    QStringList pictureFiles() const { return QDir(pictures()).entryList(QDir::Files, QDir::Name); }
    // A small image file of the given kind outside the picture store.
    QString sourceImage(const QString& name) const {
        const QString path = home() + QStringLiteral("/") + name;
        if (name.endsWith(QLatin1String(".gif"))) {  // Qt reads GIF but cannot write it: a 1x1 red GIF
            static const char gif[] =
                "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00,\x00\x00"
                "\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;";
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(gif, sizeof gif - 1);
            return path;
        }
        QImage img(60, 40, QImage::Format_ARGB32);
        img.fill(QColor(200, 30, 30, 128));
        EXPECT_TRUE(img.save(path));
        return path;
    }
    static QByteArray formatOf(const QString& path) { return QImageReader(path).format(); }
};

TEST_F(PicturesTest, FilingConvertsToRealJpegAndKeepsToThePictureFolder) {
    // PNG, BMP and GIF become JPEG files; nothing else is left in the folder.
    for (const char* ext : {"png", "bmp", "gif"}) {
        const QString target = QStringLiteral("G1-%1.jpg").arg(QLatin1String(ext));
        EXPECT_EQ(F_Spxxgl_Pic()->savePic(sourceImage(QStringLiteral("src.") + ext), target), "") << ext;
        EXPECT_EQ(formatOf(pictures() + "/" + target), "jpeg") << ext;
    }
    EXPECT_EQ(pictureFiles(), QStringList({"G1-bmp.jpg", "G1-gif.jpg", "G1-png.jpg"}));

    // A JPEG is copied unchanged; a ".jpeg" file is read but not filed.
    const QString jpg = sourceImage(QStringLiteral("camera.jpg"));
    EXPECT_EQ(F_Spxxgl_Pic()->savePic(jpg, "G2.jpg"), "");
    QFile a(jpg), b(pictures() + "/G2.jpg");
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
    EXPECT_EQ(F_Spxxgl_Pic()->savePic(sourceImage(QStringLiteral("other.jpeg")), "G3.jpg"), "");
    EXPECT_FALSE(QFile::exists(pictures() + "/G3.jpg"));

    // An unreadable source leaves an existing picture as it was.
    QFile broken(home() + "/broken.png");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    EXPECT_TRUE(F_Spxxgl_Pic()->savePic(broken.fileName(), "G2.jpg").startsWith("图片文件不能读取："));
    EXPECT_EQ(formatOf(pictures() + "/G2.jpg"), "jpeg");

    // A JPEG that does not decode to its end is refused as well, and never copied as it is.
    QFile whole(jpg);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    for (const auto& [name, content] : {std::pair{"cut.jpg", bytes.left(bytes.size() * 2 / 3)},
                                        std::pair{"garbled.jpg", bytes.left(20) + QByteArray(400, 'x')}}) {
        QFile damaged(home() + "/" + name);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(content);
        damaged.close();
        EXPECT_EQ(Pictures::ImageRefusal(damaged.fileName()), "图片文件不能读取：" + damaged.fileName())
            << name;
        EXPECT_TRUE(F_Spxxgl_Pic()->savePic(damaged.fileName(), "G5.jpg").startsWith("图片文件不能读取："))
            << name;
    }
    EXPECT_FALSE(QFile::exists(pictures() + "/G5.jpg"));
    EXPECT_EQ(Pictures::ImageRefusal(jpg), "");

    // A name that is not a plain file name files nothing, anywhere.
    for (const char* bad : {"../G4.jpg", "sub/G4.jpg", "..\\G4.jpg", "a..b.jpg", ""})
        EXPECT_EQ(F_Spxxgl_Pic()->savePic(jpg, QString::fromLatin1(bad)), Pictures::kBadNameText) << bad;
    EXPECT_FALSE(QFile::exists(home() + "/G4.jpg"));
    EXPECT_EQ(pictureFiles().size(), 4);
}

TEST_F(PicturesTest, PhotoDialogWithoutCameraAnswersTheStoredPicture) {
    TF_Spxxgl_Pic* d = F_Spxxgl_Pic();
    // No camera offscreen: 拍照 stays disabled, nothing fails; 保存 without a photo writes nothing.
    Comm::argExtra = "10001";
    d->FormActivate();
    EXPECT_FALSE(d->btnGet->isEnabled());
    const auto* notice = d->findChild<QLabel*>("lblNoCamera");
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isVisibleTo(d));
    EXPECT_EQ(notice->text(), "没有检测到摄像头");
    d->btnSaveClick();
    EXPECT_TRUE(Comm::argResult.isEmpty());
    EXPECT_TRUE(pictureFiles().isEmpty());

    // A stored picture is shown and answered even when the user leaves with 退出.
    ASSERT_EQ(Pictures::WriteJpeg(QImage(sourceImage("p.png")), "10001.jpg"), "");
    d->FormActivate();
    d->btnExit->click();
    EXPECT_EQ(Comm::argResult, pictures() + "/10001.jpg");
    EXPECT_NE(d->Image_Pic->pixmap().cacheKey(), QPixmap().cacheKey());
}

TEST_F(PicturesTest, PhotoTakenWithACameraIsSavedAsJpeg) {
    QImage frame(320, 240, QImage::Format_RGB32);
    frame.fill(Qt::blue);
    CameraView::setStandInFrame(frame);
    TF_Spxxgl_Pic* d = F_Spxxgl_Pic();
    Comm::argExtra = "HY100001";
    d->FormActivate();
    ASSERT_TRUE(d->btnGet->isEnabled());
    EXPECT_FALSE(d->findChild<QLabel*>("lblNoCamera")->isVisibleTo(d));
    d->btnGetClick();
    EXPECT_TRUE(d->captured());
    d->btnSaveClick();
    EXPECT_EQ(Comm::argResult, pictures() + "/HY100001.jpg");
    EXPECT_EQ(formatOf(Comm::argResult), "jpeg");
    EXPECT_EQ(QImage(Comm::argResult).size(), QSize(320, 240));
}

TEST_F(PicturesTest, ViewerSaysWhenThePictureIsMissing) {
    Comm::argExtra = "10002.jpg";
    ui->info("图片不存在！");
    F_Spxxgl_Pic2()->FormActivate();
    EXPECT_TRUE(ui->finished());
    ASSERT_EQ(Pictures::WriteJpeg(QImage(sourceImage("p.png")), "10002.jpg"), "");
    F_Spxxgl_Pic2()->FormActivate();  // shown without a word
    EXPECT_FALSE(F_Spxxgl_Pic2()->Image_Pic->pixmap().isNull());
}

}  // namespace
