// A program that does one of the things qorvane-seo.exe must never do, for the
// isolation test to show that each of its checks catches it:
//
//   misbehave nothing  ends at once (the checks must see nothing)
//   misbehave file     writes a file into the user's documents
//   misbehave key      writes a registry key of the current user
//   misbehave socket   opens an internet socket (and sends nothing)
#include <winsock2.h>
#include <windows.h>

#include <string>

int wmain(int argc, wchar_t** argv) {
    const std::wstring what = argc > 1 ? argv[1] : L"nothing";
    if (what == L"file") {
        wchar_t profile[MAX_PATH];
        if (!GetEnvironmentVariableW(L"USERPROFILE", profile, MAX_PATH))
            return 2;
        const std::wstring path = std::wstring(profile) + L"\\qorvane-isolation-probe.txt";
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return 2;
        DWORD written = 0;
        WriteFile(file, "probe", 5, &written, nullptr);
        CloseHandle(file);
    } else if (what == L"key") {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\QorvaneIsolationProbe", 0, nullptr, 0, KEY_WRITE, nullptr,
                            &key, nullptr) != ERROR_SUCCESS)
            return 2;
        const DWORD one = 1;
        RegSetValueExW(key, L"probe", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
        RegCloseKey(key);
    } else if (what == L"socket") {
        WSADATA data;
        if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
            return 2;
        const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        if (s == INVALID_SOCKET)
            return 2;
        closesocket(s);
        WSACleanup();
    } else if (what != L"nothing") {
        return 2;
    }
    return 0;
}
