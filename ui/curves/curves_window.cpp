/*
 * Puts the curve plot in a top-level window and hands out its picture as a file or through the
 * clipboard. The plot holds all the curve data; this window adds commands and the texts for screen
 * readers. refresh() updates the plot before describe(), because those texts are made from the
 * plot's fresh curves.
 */
#include "ui/curves/curves_window.h"

#include "ui/common/file_dialogs.h"
#include "ui/common/message_boxes.h"
#include "ui/common/picture_file.h"
#include "ui/common/widget_commands.h"
#include "ui/curves/curves_widget.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QVBoxLayout>

CurvesWindow::CurvesWindow(const kestrova::Workspace &workspace, QWidget *parent)
    : QWidget(parent, Qt::Window), m_plot(new CurvesWidget(workspace, this))
{
    setObjectName(QStringLiteral("curvesWindow"));
    setWindowTitle(QStringLiteral("价格曲线"));
    closeOnEscape(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_plot);
    resize(900, 560);

    addCommand(this, "actSaveCurves", QStringLiteral("保存图片(&S)…"), this, &CurvesWindow::savePicture);
    addCommand(this, "actCopyCurves", QStringLiteral("复制图片(&C)"), this, &CurvesWindow::copyPicture);
    // Under this policy the window's own actions form its context menu.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    describe();
}

void CurvesWindow::refresh()
{
    m_plot->refresh();
    describe();
}

void CurvesWindow::describe()
{
    setAccessibleName(QStringLiteral("价格曲线：") + m_plot->title());
    m_plot->setAccessibleName(accessibleName());
    m_plot->setAccessibleDescription(m_plot->summary());
}

// Renders the plot widget itself, so the picture has its current size and leaves out the lines of
// months the user has hidden.
QImage CurvesWindow::picture() const { return m_plot->grab().toImage(); }

void CurvesWindow::savePicture()
{
    const QString path = chooseFileToSave(this, QStringLiteral("保存图片"), QStringLiteral("价格曲线.png"),
                                          QStringLiteral("PNG (*.png)"));
    if (path.isEmpty())
        return;
    // An empty string means the picture was written; anything else is the message to show.
    if (const QString problem = writePicture(path, picture()); !problem.isEmpty())
        showMessageBox(this, QMessageBox::Warning, applicationTitle(), problem);
}

void CurvesWindow::copyPicture() { QGuiApplication::clipboard()->setImage(picture()); }
