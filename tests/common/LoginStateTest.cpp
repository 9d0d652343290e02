/*
 * Tests LoginState. setRightPic pads the right string with '0' or cuts it, so it is always exactly
 * 50 characters. clear() empties the login fields of the shared object returned by loginState().
 */
#include "common/LoginState.h"

#include <gtest/gtest.h>

using namespace leaf::common;

TEST(LoginState, RightStringIsAlwaysFiftyCharacters)
{
    LoginState state;
    state.setRightPic(QStringLiteral("101"));
    // "101" is 3 characters, so 47 zeros bring it to 50.
    EXPECT_EQ(state.GlbRightPic, QStringLiteral("101") + QString(47, QLatin1Char('0')));
    state.setRightPic(QString(60, QLatin1Char('1')));
    EXPECT_EQ(state.GlbRightPic, QString(50, QLatin1Char('1')));
}

TEST(LoginState, ClearForgetsTheLogin)
{
    // This is the shared instance, so clearing it through this reference is what later calls to
    // loginState() see.
    LoginState &state = loginState();
    state.GlbUserCode = QStringLiteral("001");
    state.GlbLogPwd = QStringLiteral("secret");
    state.GlbSuperior = 1;
    state.GlbShopRec = {QStringLiteral("A01"), QStringLiteral("一店"), 3};
    state.clear();
    EXPECT_TRUE(loginState().GlbUserCode.isEmpty());
    EXPECT_TRUE(loginState().GlbLogPwd.isEmpty());
    EXPECT_EQ(loginState().GlbSuperior, 0);
    EXPECT_TRUE(loginState().GlbShopRec.ShopCode.isEmpty());
}
