#pragma once

#include <QPixmap>
#include <QWidget>

namespace qb {

// The start-up picture: a borderless white window centred on the screen, shown and painted before
// the main window is built and destroyed once the module windows exist.
class TSplashForm : public QWidget {
    Q_OBJECT

public:
    explicit TSplashForm(QWidget *parent = nullptr);

    static constexpr QSize PictureSize{290, 137};
    // Shows the window and paints it at once.
    void showNow();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};

// The 290 x 137 splash picture.
QPixmap splashPicture();

} // namespace qb
