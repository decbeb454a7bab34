#include "library/controls/buttonedit.h"

#include "library/controls/opendir.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionFrame>

#include <memory>

namespace zv {

TKvEditButton::TKvEditButton(QWidget* parent)
    : TKvWinButton(parent)
{}

void TKvEditButton::setGlyphKind(TGlyphKind kind)
{
    m_glyphKind = kind;
    if (kind == gkDefault)
        setGlpyh(openDirGlyph());
}

QString withoutLineBreaks(QString text)
{
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

namespace buttonedit {

void prepareButton(TKvEditButton& button)
{
    button.setObjectName(QStringLiteral("EditButton"));
    button.setCaption(QString());
    button.setColor(button.palette().color(QPalette::Button));
}

void layoutButton(QLineEdit& edit, TKvEditButton& button, int width)
{
    int frame = 0;
    if (edit.hasFrame()) {
        QStyleOptionFrame option;
        option.initFrom(&edit);
        frame = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit);
    }
    const int shown = std::max(0, width);
    button.setGeometry(edit.width() - frame - shown, frame, shown, edit.height() - 2 * frame);
    edit.setTextMargins(0, 0, shown + 2, 0);
}

void pasteWithoutLineBreaks(QLineEdit& edit)
{
    if (edit.isReadOnly())
        return;
    // insert() replaces the selection and leaves the caret after the text it
    // actually inserted.
    edit.insert(withoutLineBreaks(QGuiApplication::clipboard()->text()));
}

void showContextMenu(QLineEdit& edit, const QPoint& globalPosition)
{
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    const QString pasteKeys = QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction* action : menu->actions()) {
        if (!action->text().endsWith(pasteKeys))
            continue;
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        QObject::connect(action, &QAction::triggered, &edit, [&edit] { pasteWithoutLineBreaks(edit); });
    }
    menu->exec(globalPosition);
}

bool selectsAllOn(Qt::FocusReason reason)
{
    return reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

} // namespace buttonedit
} // namespace zv
