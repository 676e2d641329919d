/*
 * Builds the About dialog, with a painted column and title, text lines, a mail link, the system
 * lines and an OK button. Both pictures are drawn by painter callbacks at paint time, so they stay
 * sharp at any screen density. The mail link opens a mailto URL through the desktop shell. The
 * layout fixes the dialog's size, which must be final before it is centred.
 */
#include "shell/AboutForm.h"

#include "platform/system/MessageBox.h"
#include "platform/system/Shell.h"
#include "platform/system/SystemInfo.h"
#include "shell/DialogPlacement.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <functional>

namespace qb {

namespace {

// Design sizes of the two pictures in logical pixels; the paint coordinates below are laid out for
// these boxes.
constexpr QSize ColumnSize{76, 236};
constexpr QSize TitleSize{236, 52};
// The gradient's two blues; Deep also colours the title text and Light its underline stroke.
const QColor Deep(0x1f, 0x4e, 0x79);
const QColor Light(0x5b, 0x9b, 0xd5);

// A picture painted at whatever density the screen has.
class DrawnPicture : public QWidget {
public:
    using Paint = std::function<void(QPainter &, QSizeF)>;

    DrawnPicture(const char *name, QSize size, Paint paint, QWidget *parent)
        : QWidget(parent), m_paint(std::move(paint))
    {
        setObjectName(QString::fromLatin1(name));
        // A minimum size with a fixed policy keeps the picture at its design size unless a layout
        // changes the policy, as the constructor does for the column.
        setMinimumSize(size);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        m_paint(p, size());
    }

private:
    Paint m_paint;
};

// A label that acts on a left click, drawn as a link.
class LinkLabel : public QLabel {
public:
    LinkLabel(const QString &text, std::function<void()> activated, QWidget *parent)
        : QLabel(text, parent), m_activated(std::move(activated))
    {
        QFont linkFont = font();
        linkFont.setUnderline(true);
        setFont(linkFont);
        QPalette pal = palette();
        pal.setColor(QPalette::WindowText, Qt::blue);
        setPalette(pal);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Fires only when the left button is released inside the label, so dragging out before
        // release cancels; the base handler runs either way.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_activated();
        QLabel::mouseReleaseEvent(event);
    }

private:
    std::function<void()> m_activated;
};

// A blue band with a quill running down it, as tall as the box.
void paintColumn(QPainter &p, QSizeF size)
{
    // The gradient runs corner to corner over the whole band, whatever height the layout gives it.
    const QRectF band(QPointF(0, 0), size);
    QLinearGradient fill(band.topLeft(), band.bottomRight());
    fill.setColorAt(0, Deep);
    fill.setColorAt(1, Light);
    p.fillRect(band, fill);

    // The quill sits in the middle of the band, whatever its height.
    p.translate(0, (size.height() - ColumnSize.height()) / 2);
    // The blade's points lie in the 76 by 236 design box; e.g. with a band 300 high, the translate
    // above shifts them down by (300 - 236) / 2 = 32.
    QPainterPath blade;
    blade.moveTo(22, 200);
    blade.cubicTo(20, 140, 36, 70, 60, 22);
    blade.cubicTo(64, 80, 50, 150, 22, 200);
    QLinearGradient feather(QPointF(20, 200), QPointF(60, 20));
    feather.setColorAt(0, QColor(255, 255, 255, 150));
    feather.setColorAt(1, Qt::white);
    p.fillPath(blade, feather);
    p.setPen(QPen(QColor(255, 255, 255, 220), 1.6));
    p.drawLine(QPointF(16, 222), QPointF(58, 26));
    // A drop of ink at the nib.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QPointF(15, 227), 2.5, 2.5);
}

// The program's name as a title.
void paintTitle(QPainter &p, QSizeF)
{
    QFont title = QApplication::font();
    title.setPixelSize(30);
    title.setBold(true);
    title.setItalic(true);
    p.setFont(title);
    // The text box leaves 2 pixels at each side and 10 at the bottom for the stroke: 232 by 42
    // within the 236 by 52 picture.
    const QRectF area(2, 0, TitleSize.width() - 4, TitleSize.height() - 10);
    p.setPen(QColor(0, 0, 0, 50));
    // A faint black copy 1.5 pixels down and right, drawn before the blue text, acts as its drop
    // shadow.
    p.drawText(area.translated(1.5, 1.5), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quillbook"));
    p.setPen(Deep);
    p.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quillbook"));
    // A stroke under the name, thinning out to the right.
    QPainterPath stroke;
    // y = 52 - 7 = 45, three pixels under the text box; the outward and return curves close into
    // one filled shape.
    const qreal y = TitleSize.height() - 7;
    stroke.moveTo(4, y);
    stroke.cubicTo(60, y - 4, 150, y - 3, TitleSize.width() - 6, y - 6);
    stroke.cubicTo(150, y + 1, 60, y + 2, 4, y);
    p.fillPath(stroke, Light);
}

QString osLine(const KernelInfo &kernel)
{
    const QString system = kernel.system.isEmpty() ? QStringLiteral("Linux") : kernel.system;
    // E.g. a release parsed as major 6, minor 1, patch 12 gives "OS: Linux 6.1 (Build 12)" when
    // the system name is empty.
    if (const std::optional<KernelVersion> v = parseKernelRelease(kernel.release))
        return QStringLiteral("OS: %1 %2.%3 (Build %4)").arg(system).arg(v->major).arg(v->minor).arg(v->patch);
    // A release without a version number at its start is shown as it is.
    return QStringLiteral("OS: %1 %2").arg(system, kernel.release).trimmed();
}

QString cpuLine(const KernelInfo &kernel)
{
    // A machine name that processorTypeNumber maps to a number is shown as that number; otherwise
    // the raw name, or "unknown" when it is empty.
    if (const std::optional<unsigned> type = processorTypeNumber(kernel.machine))
        return QStringLiteral("CPU: %1").arg(*type);
    return QStringLiteral("CPU: %1").arg(kernel.machine.isEmpty() ? QStringLiteral("unknown") : kernel.machine);
}

QString memoryLine()
{
    // Total bytes are shown in whole kibibytes, rounded down; e.g. 8589934592 bytes gives 8388608.
    if (const std::optional<MemoryInfo> memory = physicalMemory())
        return QStringLiteral("Memory: %1 \u041A").arg(memory->totalBytes / 1024);
    return QStringLiteral("Memory: unknown");
}

QLabel *namedLabel(const char *name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

QStringList aboutSystemLines()
{
    const KernelInfo kernel = kernelInfo();
    // The constructor reads these three lines by index, so their order here is what matches them
    // to their labels.
    return {osLine(kernel), cpuLine(kernel), memoryLine()};
}

TAboutForm::TAboutForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("About"));

    auto *column = new DrawnPicture("AboutColumnImage", ColumnSize, paintColumn, this);
    auto *title = new DrawnPicture("AboutTitleImage", TitleSize, paintTitle, this);

    auto *text = new QVBoxLayout;
    text->setSpacing(2);
    text->addWidget(title);
    text->addSpacing(4);
    text->addWidget(namedLabel("AboutVersionLabel", QStringLiteral("Version 1.05"), this));
    text->addWidget(namedLabel("AboutEmptyLabel", QString(), this));
    text->addWidget(namedLabel("AboutCopyrightLabel", QStringLiteral("Copyright \u00A9 2001 Veltrane"), this));
    m_mail = new LinkLabel(QString::fromLatin1(MakerAddress), [this] { mailLabelClick(); }, this);
    m_mail->setObjectName(QStringLiteral("AboutMailLabel"));
    text->addWidget(m_mail);
    text->addSpacing(6);
    auto *rule = new QFrame(this);
    rule->setObjectName(QStringLiteral("AboutBevel"));
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    text->addWidget(rule);
    text->addSpacing(4);
    const QStringList system = aboutSystemLines();
    // value() gives an empty string for a missing index, so a shorter list leaves a label blank
    // instead of failing.
    text->addWidget(namedLabel("AboutOSLabel", system.value(0), this));
    text->addWidget(namedLabel("AboutCPULabel", system.value(1), this));
    text->addWidget(namedLabel("AboutMemoryLabel", system.value(2), this));
    text->addStretch(1);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("AboutOKButton"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    text->addSpacing(8);
    text->addLayout(buttons);

    auto *whole = new QHBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->setSpacing(14);
    // The column stretches to the dialog's height, which is why paintColumn centres the quill; its
    // width stays fixed.
    column->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    whole->addWidget(column);
    auto *right = new QVBoxLayout;
    right->setContentsMargins(0, 12, 12, 12);
    right->addLayout(text);
    whole->addLayout(right, 1);
    whole->setSizeConstraint(QLayout::SetFixedSize);

    m_ok->setFocus();
    // The size is final only once the style has had its say.
    ensurePolished();
    // Activating the layout now gives the dialog its final size, which centreOnScreen needs in
    // order to centre it correctly.
    whole->activate();
    centreOnScreen(*this);
}

void TAboutForm::mailLabelClick()
{
    // A failed open is reported in a critical message box over this dialog.
    if (!shellOpen(QUrl(QStringLiteral("mailto:") + QString::fromLatin1(MakerAddress))))
        messageBox(QStringLiteral("Quillbook"), QStringLiteral("Unable to open the mail program"),
                   QMessageBox::Critical, QMessageBox::Ok, this);
}

} // namespace qb
