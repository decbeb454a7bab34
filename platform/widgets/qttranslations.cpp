#include "platform/widgets/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include <cstring>

namespace zv::widgets {
namespace {

struct Gap
{
    const char* context;
    const char* source;
    const char* turkish;
};

// Texts of Qt's dialogs that Qt's Turkish catalogue leaves in English.
constexpr Gap kTurkishGaps[] = {
    {"QFontDialog", "Stri&keout", "Üs&tü çizili"},
    {"QColorDialog", "&Val:", "&Değer:"},
};

// Answers the texts Qt's catalogue of a language lacks; installed after that
// catalogue, so it is asked first, and silent for every other text.
class CatalogueGaps : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* source, const char* /*disambiguation*/, int /*n*/) const override
    {
        if (!context || !source)
            return {};
        for (const Gap& gap : kTurkishGaps)
            if (std::strcmp(gap.context, context) == 0 && std::strcmp(gap.source, source) == 0)
                return QString::fromUtf8(gap.turkish);
        return {};
    }

    bool isEmpty() const override { return false; }
};

// Puts the translator in the place of the one installed before (none: empties
// the place).
void replaceInstalled(QPointer<QTranslator>& installed, QTranslator* translator)
{
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    if (translator)
        QCoreApplication::installTranslator(translator);
    installed = translator;
}

} // namespace

bool installQtTranslations(const QString& language)
{
    static QPointer<QTranslator> installed;
    static QPointer<QTranslator> gaps;
    auto* translator = new QTranslator(QCoreApplication::instance()); // owned by the application
    if (!translator->load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    replaceInstalled(installed, translator);
    replaceInstalled(gaps, language == QLatin1String("tr") ? new CatalogueGaps(QCoreApplication::instance()) : nullptr);
    return true;
}

} // namespace zv::widgets
