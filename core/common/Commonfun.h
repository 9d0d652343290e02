#pragma once

// Everything of the common runtime in one include: messages, login state,
// addresses, password check codes, settings, the day log, fixed texts.
#include "CheckCode.h"
#include "DayLog.h"
#include "Errors.h"
#include "LoginState.h"
#include "Messages.h"
#include "Network.h"
#include "Settings.h"
#include "Strconst.h"
