#include "app/session/loginstate.h"

namespace zv::session {

namespace {

Oturum& kalici()
{
    static Oturum oturum;
    return oturum;
}

Oturum* gecerli = nullptr;

} // namespace

Oturum& oturum()
{
    return gecerli ? *gecerli : kalici();
}

OturumSahibi::OturumSahibi()
    : m_oturum(session::oturum())
    , m_onceki(gecerli)
{
    gecerli = &m_oturum;
}

OturumSahibi::~OturumSahibi()
{
    Oturum& onceki = m_onceki ? *m_onceki : kalici();
    onceki = m_oturum;
    gecerli = m_onceki;
}

} // namespace zv::session
