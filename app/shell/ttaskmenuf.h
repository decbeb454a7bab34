#pragma once

#include <QDialog>
#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <memory>

namespace Ui {
class TTaskMenuF;
}

namespace zv {
class ImageList;
}

namespace zv::shell {

// The window switcher: lists the child windows that have a header, the most
// recently used first, with their titles and pictures. It opens on the window
// used before the current one; Alt+A moves to the next row, Alt+Z to the
// previous one (both wrapping), and releasing Alt closes it on the selected row.
class TTaskMenuF : public QDialog
{
    Q_OBJECT

public:
    // The picture of a window whose header has none.
    static constexpr int kDefaultImage = 55;

    TTaskMenuF(QMdiArea& area, const zv::ImageList* images, QWidget* parent = nullptr);
    ~TTaskMenuF() override;

    // The chosen row once closed, -1 when none.
    int tag() const { return m_tag; }
    // The window of the chosen row; nullptr when none or when it has gone.
    QMdiSubWindow* chosenWindow() const;
    int rowCount() const;
    int currentRow() const;
    QString rowText(int row) const;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill();
    void fitHeight();
    void step(int delta);

    std::unique_ptr<Ui::TTaskMenuF> ui;
    QPointer<QMdiArea> m_area;
    const zv::ImageList* m_images;
    QList<QPointer<QMdiSubWindow>> m_windows; // the window of each row
    int m_tag = -1;
};

// The main window's "Pencere Yöneticisi": with two or more child windows open,
// shows the switcher modally and then brings the chosen window forward
// (restoring it when minimised). With fewer windows nothing happens.
void PencereYoneticisi(QMdiArea& area, const zv::ImageList* images, QWidget* parent = nullptr);

} // namespace zv::shell
