#pragma once
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

// The photo of a member in the card issue and the member edit: the picture, the path of a browsed
// file ("会员照片：") and the drop-down "操作" with "拍照(&X)", "浏览(&Y)", "清除(&Z)". The file is
// picture/HY<member>.jpg. A new card has no member number yet: its camera photo waits as
// picture/jxc.jpg and is filed with the browsed file by store() after the card is saved. An existing
// member's camera photo and a deletion take effect at once.
class MemberPhoto : public QWidget {
    Q_OBJECT
public:
    explicit MemberPhoto(QWidget* parent = nullptr);

    // A new card (empty member) or the member being edited; shows the member's picture when it has one.
    void reset(const QString& hySn);
    void takePhoto();
    void browse();
    void clear();
    // Files the browsed picture, or a new card's pending camera photo, for `hySn`; says why it failed.
    void store(const QString& hySn);
    QString pendingPhoto() const { return m_pending; }
    static QString fileName(const QString& hySn) {
        return QStringLiteral("HY") + hySn + QStringLiteral(".jpg");
    }

    QLabel* Image_Pic = nullptr;
    QLineEdit* edtPic = nullptr;
    QToolButton* btnPic = nullptr;

private:
    void show(const QString& path);

    QString m_hySn;
    QString m_pending;  // a new card's camera photo
};
