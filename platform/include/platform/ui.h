// Everything a window program includes.
#pragma once

#include "platform/bitmap.h"
#include "platform/controls.h"
#include "platform/cursor.h"
#include "platform/desktop.h"
#include "platform/dialog.h"
#include "platform/file_dialog.h"
#include "platform/help.h"
#include "platform/keys.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "platform/message_box.h"
#include "platform/queue.h"
#include "platform/toolbar.h"
#include "platform/tree_view.h"
#include "platform/window.h"
