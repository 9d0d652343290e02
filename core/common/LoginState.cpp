/*
 * Keeps one login state for the process, normalises its right string and resets it at log-out.
 */
#include "LoginState.h"

namespace leaf::common {

void LoginState::setRightPic(const QString &rights)
{
    GlbRightPic = rights.left(RightLength).leftJustified(RightLength, QLatin1Char('0'));
}

void LoginState::clear()
{
    *this = LoginState();
}

LoginState &loginState()
{
    static LoginState state;
    return state;
}

} // namespace leaf::common
