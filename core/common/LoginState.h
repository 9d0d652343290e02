#pragma once

#include <QString>
#include <QtGlobal>

namespace leaf::common {

// The local shop chosen with the local-shop window.
struct TShopRec {
    QString ShopCode;
    QString ShopName;
    int ShopNo = 0;
};

// Who is logged in on this client process. Set by the login, read by every
// window. Lives in memory only: nothing here is ever saved or logged (the
// password is kept for the lock screen).
struct LoginState {
    static constexpr int RightLength = 50;

    QString GlbShopCode;
    QString GlbShopName;
    QString GlbUserCode;
    QString GlbUserName;
    QString GlbLogName;
    QString GlbLogPwd;
    // Exactly RightLength characters "0" or "1" once set with setRightPic.
    QString GlbRightPic;
    quint8 GlbSuperior = 0;
    QString GlbLocalIP;
    QString GlbServerIP;
    TShopRec GlbShopRec;

    // Copies the merged right string: cut to RightLength, padded with "0"
    // (no right) when shorter.
    void setRightPic(const QString &rights);
    // Forgets everything (log-out).
    void clear();
};

// The login state of this process.
LoginState &loginState();

} // namespace leaf::common
