#pragma once

// The state of the logged-in session, set by the login and read by the forms.
namespace zv::session {

// How the forms tell the user things: 1 message boxes; any other value balloon
// hints on the control concerned (the user setting's default is 2).
inline int MesajTipi = 2;

} // namespace zv::session
