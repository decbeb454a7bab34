#pragma once

#include <QImage>
#include <QObject>

class QMdiArea;

namespace zv::mainwindow {

// The main window's background picture (Image1): drawn behind the child windows,
// centred in the client area on white and shrunk proportionally when the area is
// smaller than the picture (never enlarged).
class TArkaPlanResmi : public QObject
{
    Q_OBJECT

public:
    TArkaPlanResmi(QMdiArea& alan, QObject* parent = nullptr);

    // The program's own picture.
    static QImage varsayilanResim();

    // A null picture removes it: the client area is plain white.
    void setResim(const QImage& resim);
    const QImage& resim() const { return m_resim; }

    // Where the picture stands in a client area of the given size (empty
    // without a picture).
    QRect resimAlani(const QSize& alanBoyu) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void yenile();

    QMdiArea& m_alan;
    QImage m_resim;
};

} // namespace zv::mainwindow
