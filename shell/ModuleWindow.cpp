#include "shell/ModuleWindow.h"

#include "platform/system/HelpViewer.h"
#include "shell/LayoutSettings.h"
#include "shell/MainForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QSplitter>
#include <QVBoxLayout>

namespace qb {

ModuleWindow::ModuleWindow(TMainForm &mainForm, Module module)
    : QMdiSubWindow(nullptr), m_mainForm(mainForm), m_module(module)
{
    setObjectName(QString::fromLatin1(info().className));
    setWindowTitle(QString::fromLatin1(info().caption));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowIcon(mainForm.moduleIcon(module));
    mainForm.addModuleWindow(this);
    connect(this, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates oldState, Qt::WindowStates newState) {
                if (newState.testFlag(Qt::WindowActive) && !oldState.testFlag(Qt::WindowActive))
                    updateFrame();
            });
}

void ModuleWindow::place(const WindowPlacement &placement)
{
    m_normalBounds = boundsOf(placement);
    m_mainForm.mdiArea()->addSubWindow(this);
    setGeometry(m_normalBounds);
    switch (placement.state) {
    case 1:
        showMinimized();
        break;
    case 2:
        showMaximized();
        break;
    default:
        showNormal();
        setGeometry(m_normalBounds);
        break;
    }
}

WindowPlacement ModuleWindow::placement() const
{
    const int state = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    const QRect bounds = state == 0 ? geometry() : m_normalBounds;
    return {state, bounds.left(), bounds.top(), bounds.width(), bounds.height()};
}

void ModuleWindow::bringForward()
{
    if (isMinimized())
        showNormal();
    m_mainForm.mdiArea()->setActiveSubWindow(this);
    updateFrame();
}

void ModuleWindow::updateFrame()
{
    m_mainForm.moduleActivated(*this);
}

void ModuleWindow::closeEvent(QCloseEvent *event)
{
    // Module windows live until the program ends: the close box only minimises.
    if (m_mainForm.isShuttingDown()) {
        event->accept();
        return;
    }
    event->ignore();
    showMinimized();
}

void ModuleWindow::moveEvent(QMoveEvent *event)
{
    QMdiSubWindow::moveEvent(event);
    rememberNormalBounds();
}

void ModuleWindow::resizeEvent(QResizeEvent *event)
{
    QMdiSubWindow::resizeEvent(event);
    rememberNormalBounds();
}

void ModuleWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        showHelp(info().helpContext, this);
        event->accept();
        return;
    }
    QMdiSubWindow::keyPressEvent(event);
}

void ModuleWindow::rememberNormalBounds()
{
    if (!isMinimized() && !isMaximized() && isVisible())
        m_normalBounds = geometry();
}

void ModuleWindow::enableControls(std::initializer_list<const char *> names, bool on)
{
    for (const char *name : names) {
        const QString objectName = QString::fromLatin1(name);
        if (QAction *item = mainForm().action(objectName))
            item->setEnabled(on);
        else if (QAction *own = findChild<QAction *>(objectName))
            own->setEnabled(on);
        else if (QWidget *control = findChild<QWidget *>(objectName))
            control->setEnabled(on);
    }
}

void ModuleWindow::writeStateLine()
{
    mainForm().setStateLine(stateLine());
}

std::function<bool(QKeyEvent *)> ModuleWindow::recordListKeys(QAbstractButton *newButton, QAbstractButton *deleteButton)
{
    return [newButton, deleteButton](QKeyEvent *event) {
        if (event->modifiers() != Qt::ControlModifier)
            return false;
        QAbstractButton *pressed = event->key() == Qt::Key_Insert   ? newButton
                                   : event->key() == Qt::Key_Delete ? deleteButton
                                                                    : nullptr;
        if (!pressed)
            return false;
        if (pressed->isEnabled())
            pressed->click();
        return true;
    };
}

QAbstractButton *ModuleWindow::button(const char *name) const
{
    return findChild<QAbstractButton *>(QString::fromLatin1(name));
}

void ModuleWindow::connectClick(const char *buttonName, std::function<void()> command)
{
    connect(button(buttonName), &QAbstractButton::clicked, this, std::move(command));
}

void ModuleWindow::connectMainMenuItem(const char *itemName, std::function<void()> command)
{
    connect(mainForm().action(QString::fromLatin1(itemName)), &QAction::triggered, this, std::move(command));
}

void ModuleWindow::setFolderWindowBody(const char *bodyName, QWidget *coolBar, QWidget *indexPanel, QSplitter *splitter)
{
    auto *body = new QWidget;
    body->setObjectName(QString::fromLatin1(bodyName));
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(coolBar);

    auto *work = new QWidget(body);
    auto *workLayout = new QHBoxLayout(work);
    workLayout->setContentsMargins(0, 0, 0, 0);
    workLayout->setSpacing(0);
    workLayout->addWidget(indexPanel);
    workLayout->addWidget(splitter, 1);
    layout->addWidget(work, 1);
    setWidget(body);
}

QSplitter *ModuleWindow::mainSplitter(const char *name, QWidget *left, QWidget *right)
{
    auto *splitter = new QSplitter(Qt::Horizontal);
    splitter->setObjectName(QString::fromLatin1(name));
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    return splitter;
}

} // namespace qb
