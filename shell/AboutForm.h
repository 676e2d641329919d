#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;

namespace qb {

// The About box: the program's pictures, version and maker, the maker's mail address as a link
// and what the running system reports about itself. A fixed dialog centred on the screen.
class TAboutForm : public QDialog {
    Q_OBJECT

public:
    explicit TAboutForm(QWidget *parent = nullptr);

    static constexpr const char *MakerAddress = "quillbook@veltrane.com";

    QLabel *mailLabel() const { return m_mail; }
    QPushButton *okButton() const { return m_ok; }

private:
    void mailLabelClick();

    QLabel *m_mail = nullptr;
    QPushButton *m_ok = nullptr;
};

// The OS, CPU and memory lines of the About box, from what the system reports now.
QStringList aboutSystemLines();

} // namespace qb
