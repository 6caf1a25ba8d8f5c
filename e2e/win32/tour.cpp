// tour DIR: shows each page in turn for a screenshot: writes DIR\pageN.ready
// and waits for DIR\pageN.done.
#include "e2e/win32/program.h"
#include "e2e/win32/scenarios.h"

namespace e2e {

void ScenarioTour(const std::wstring& directory) {
    Program program;
    program.Start();
    for (int page = 0; page < 4; ++page) {
        program.PickPage(page);
        if (page == 1)
            Check(WaitFor([&] { return SendMessageW(program.At(u"超级列表框1"), LVM_GETITEMCOUNT, 0, 0) == 100; },
                          "the list to hold 100 rows"),
                  "the list holds 100 rows");
        Check(program.WaitUntilPainted(), "page " + std::to_string(page + 1) + " is painted");
        const std::wstring base = directory + L"\\page" + std::to_wstring(page + 1);
        HANDLE ready = CreateFileW((base + L".ready").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        CloseHandle(ready);
        Check(WaitFor([&] { return GetFileAttributesW((base + L".done").c_str()) != INVALID_FILE_ATTRIBUTES; },
                      "the screenshot of page " + std::to_string(page + 1)),
              "screenshot of page " + std::to_string(page + 1));
    }
    SendMessageW(program.Window(), WM_CLOSE, 0, 0);
    Check(program.Finish() == 0, "exit code 0");
}

}  // namespace e2e
