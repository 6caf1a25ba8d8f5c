// The program's event routines. Each takes nothing, returns nothing, runs on
// the user-interface thread and works only through the control services.
#pragma once

namespace sim {

// The main window has been built and is not shown yet: starts the loading run.
void OnWindowCreated();

// A tick of the loading timer 时钟__1: one more line of the proxy list.
void OnLoadTick();

// Fills the proxy list 超级列表框1 from the proxy buffer 编辑框__5.
void BuildProxyTable();

// 按钮1 "开始/停止" was clicked: checks the keyword grid and starts a run.
void OnStartClicked();

// A tick of the click timer 时钟1: every clicked count rises by one.
void OnClickTick();

}  // namespace sim
