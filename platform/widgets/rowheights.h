#pragma once

#include <QFont>
#include <QProxyStyle>

// Rows of lists, drop-down lists and trees high enough for Turkish text: the
// marks over "Ö", "Ü", "İ", "Ğ" and the tails of "Ş", "Ç" stand outside the
// line height a font reports, and rows of that height cut them off.
namespace zv::widgets {

// The height a row needs to show a line of the font whole when the line is
// centred in it: the line height, widened on both sides by the most any
// Turkish letter reaches above or below it.
int fullRowHeight(const QFont& font);

// The application's style with item rows at least fullRowHeight of their
// font; every other size as the style it wraps gives it.
class FullHeightRowsStyle : public QProxyStyle
{
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
};

// Wraps the application's style in FullHeightRowsStyle; call before the first
// window is made.
void installFullHeightRows();

} // namespace zv::widgets
