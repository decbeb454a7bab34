#include "reports/designer/fontstylenames.h"

#include <QFontDialog>
#include <QGridLayout>
#include <QHash>
#include <QLineEdit>
#include <QListView>
#include <QStyledItemDelegate>

namespace zv::reports::designer {

namespace {

// Shows a list's texts as Turkish style names.
class StyleNameDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        return turkishStyleName(QStyledItemDelegate::displayText(value, locale));
    }
};

} // namespace

QString turkishStyleName(const QString& style)
{
    static const QHash<QString, QString> words{{QStringLiteral("regular"), QStringLiteral("Normal")},
                                               {QStringLiteral("normal"), QStringLiteral("Normal")},
                                               {QStringLiteral("book"), QStringLiteral("Normal")},
                                               {QStringLiteral("roman"), QStringLiteral("Normal")},
                                               {QStringLiteral("bold"), QStringLiteral("Kalın")},
                                               {QStringLiteral("italic"), QStringLiteral("İtalik")},
                                               {QStringLiteral("oblique"), QStringLiteral("Eğik")},
                                               {QStringLiteral("light"), QStringLiteral("İnce")},
                                               {QStringLiteral("thin"), QStringLiteral("Çok İnce")},
                                               {QStringLiteral("extralight"), QStringLiteral("Çok İnce")},
                                               {QStringLiteral("medium"), QStringLiteral("Orta")},
                                               {QStringLiteral("semibold"), QStringLiteral("Yarı Kalın")},
                                               {QStringLiteral("demibold"), QStringLiteral("Yarı Kalın")},
                                               {QStringLiteral("extrabold"), QStringLiteral("Çok Kalın")},
                                               {QStringLiteral("black"), QStringLiteral("Koyu")},
                                               {QStringLiteral("heavy"), QStringLiteral("Koyu")},
                                               {QStringLiteral("condensed"), QStringLiteral("Dar")},
                                               {QStringLiteral("narrow"), QStringLiteral("Dar")},
                                               {QStringLiteral("expanded"), QStringLiteral("Geniş")}};
    QStringList out;
    for (const QString& word : style.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out << words.value(word.toLower(), word);
    return out.join(QLatin1Char(' '));
}

void showTurkishStyleNames(QFontDialog& dialog)
{
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    // Qt's dialog sets the style's caption, box and list in its grid's third
    // column, under the family's.
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!grid)
        return;
    const auto at = [grid](int row) -> QWidget* {
        QLayoutItem* item = grid->itemAtPosition(row, 2);
        return item ? item->widget() : nullptr;
    };
    if (auto* list = qobject_cast<QListView*>(at(2)))
        list->setItemDelegate(new StyleNameDelegate(list)); // owned by the list
    if (auto* box = qobject_cast<QLineEdit*>(at(1))) {
        // The dialog writes the chosen style's own name into the box; it is
        // shown in Turkish at once.
        box->setText(turkishStyleName(box->text()));
        QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString& text) {
            const QString turkish = turkishStyleName(text);
            if (turkish != text)
                box->setText(turkish);
        });
    }
}

} // namespace zv::reports::designer
