#pragma once

#include <memory>
#include <string>

namespace sonvark::platform {

// A library of the program's own that is loaded while the program runs, rather than at its
// start, so that the libraries it needs cost nothing to a run that never uses them. Loaded
// once, it stays for the rest of the process: the functions taken from it may be kept anywhere.
class LoadableModule {
public:
    // The module at that path, with everything it needs; nothing when there is no such file or
    // it cannot be loaded (a library it needs is missing, the file is not a module).
    static std::unique_ptr<LoadableModule> load(const std::string& path);

    // The address of the named function of the module; null when it has none by that name.
    void* function(const char* name) const;

    LoadableModule(const LoadableModule&) = delete;
    LoadableModule& operator=(const LoadableModule&) = delete;
    ~LoadableModule();

private:
    explicit LoadableModule(void* handle) : handle_(handle) {}
    void* handle_;
};

} // namespace sonvark::platform
