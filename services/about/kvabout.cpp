#include "services/about/kvabout.h"

#include "services/about/aboutf.h"

#include <QEvent>

namespace zv::about {
namespace {

// Folds the form's Turkish letters and hands it to the hook when it first shows.
class TranslateOnShow : public QObject
{
public:
    TranslateOnShow(QWidget* form, general::FormCevirHook hook)
        : QObject(form)
        , m_hook(std::move(hook))
    {
        form->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* form = static_cast<QWidget*>(watched);
            form->removeEventFilter(this);
            general::FormKarakterCevir(form);
            m_hook(form);
        }
        return false;
    }

private:
    general::FormCevirHook m_hook;
};

} // namespace

TKVAbout::TKVAbout(QObject* parent)
    : QObject(parent)
{}

std::unique_ptr<TAboutF> TKVAbout::hazirla(QWidget* parent) const
{
    auto form = std::make_unique<TAboutF>(parent);
    if (OnFormCevir)
        new TranslateOnShow(form.get(), OnFormCevir);
    form->setTitle(ProgramName);
    form->setVersion(ProgramVersion);
    form->setUyariMetni(UyariMetni);
    form->setWindowTitle(Caption);
    form->ekibeEkle(Team);
    return form;
}

void TKVAbout::Execute(QWidget* parent)
{
    hazirla(parent)->exec();
}

} // namespace zv::about
