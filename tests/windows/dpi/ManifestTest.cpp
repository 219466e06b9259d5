// The application manifest of both programs, read back from their resources (resource 1 of type
// 24), and what it gives a process that carries it: the common controls 6.0. This test program
// carries the same manifest (cmake/KobantoWindowsResources.cmake).
#include <gtest/gtest.h>
// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <shlwapi.h>
// clang-format on

#include <cctype>
#include <cstdio>
#include <string>

namespace kobanto::test {
namespace {

// The build gives a program's path in the build machine's terms; Wine's Z: drive is its root.
std::string WindowsPath(const char* buildPath) {
  std::string path = "Z:" + std::string(buildPath);
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

std::string ManifestOf(const char* program) {
  HMODULE module =
      ::LoadLibraryExA(WindowsPath(program).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return "(cannot load)";
  std::string text;
  if (HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24))) {
    const auto* bytes = static_cast<const char*>(::LockResource(::LoadResource(module, found)));
    if (bytes) text.assign(bytes, ::SizeofResource(module, found));
  }
  ::FreeLibrary(module);
  return text;
}

class ManifestTest : public testing::TestWithParam<const char*> {};

TEST_P(ManifestTest, AsksForCommonControls6ScaleAwarenessAndTodaysSystems) {
  const std::string manifest = ManifestOf(GetParam());
  for (const char* wanted : {
           "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"", ">true/pm</dpiAware>",
           ">PerMonitorV2</dpiAwareness>",
           "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // Windows 7
           "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // Windows 8
           "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // Windows 8.1
           "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // Windows 10 and 11
       }) {
    EXPECT_NE(manifest.find(wanted), std::string::npos) << wanted << " is not in\n" << manifest;
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, ManifestTest, testing::Values(KOBANTO_EXE, KOBANTO_SENDTO),
                         [](const auto& info) { return info.index == 0 ? "Kobanto" : "SendTo"; });

bool UnderWine() {
  return ::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}

// The comctl32 the process loads is the one of the Common-Controls 6.0 assembly (in the system's
// side-by-side store), and says so. Wine 8 loads that assembly's comctl32 but its DllGetVersion
// answers 5.81 whichever assembly it came from, so under Wine the version is only shown.
TEST(CommonControlsTest, TheManifestLoadsVersion6) {
  INITCOMMONCONTROLSEX classes{sizeof classes, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
  ASSERT_TRUE(::InitCommonControlsEx(&classes));
  HMODULE comctl32 = ::GetModuleHandleA("comctl32.dll");
  ASSERT_NE(comctl32, nullptr);
  const auto getVersion = reinterpret_cast<DLLGETVERSIONPROC>(
      reinterpret_cast<void*>(::GetProcAddress(comctl32, "DllGetVersion")));
  ASSERT_NE(getVersion, nullptr);
  DLLVERSIONINFO version{};
  version.cbSize = sizeof version;
  ASSERT_EQ(getVersion(&version), S_OK);
  char path[MAX_PATH] = {};
  ::GetModuleFileNameA(comctl32, path, MAX_PATH);
  std::string loaded = path;
  for (char& c : loaded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_NE(loaded.find("microsoft.windows.common-controls_6595b64144ccf1df_6."), std::string::npos)
      << path;
  if (UnderWine()) {
    std::printf("comctl32 %lu.%lu from %s\n", version.dwMajorVersion, version.dwMinorVersion, path);
  } else {
    EXPECT_EQ(version.dwMajorVersion, 6u) << version.dwMinorVersion << " " << path;
  }
}

}  // namespace
}  // namespace kobanto::test
