#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

namespace tesseract {
class TessBaseAPI;
}

namespace platform::vision {

// The code Tesseract's neural network multiplies with: its plain portable loops
// (`generic`, what a reading pinned to the main processor asks for) or the fastest
// vector instructions this processor has (`best`).
enum class DotProductKernels { generic, best };

// Tesseract keeps its kernel choice in process-wide state, not per engine: its
// "dotproduct" variable is global, setting it changes nothing until the library's kernel
// detector re-applies it, and "auto" there keeps whatever was chosen last instead of
// returning to the best kernels. Worse, a model's weights are laid out for the kernels
// active when it is loaded, and an engine loaded under the portable kernels crashes under
// the vector ones (all measured with Tesseract 5.3.0). So the kernels are part of what an
// engine is loaded with, each reading states its kernels explicitly and holds them from
// loading to the end of recognition, and readings that want different kernels never
// overlap: readings with the same kernels share them, the others wait their turn, and
// the two kinds take turns while both are waiting, so neither starves.
class KernelSelection {
public:
    static KernelSelection& shared();

    // Holds the kernels in place for one reading.
    class Scope {
    public:
        Scope(Scope&& other) noexcept : selection_(other.selection_) { other.selection_ = nullptr; }
        Scope& operator=(Scope&&) = delete;
        ~Scope();

    private:
        friend class KernelSelection;
        explicit Scope(KernelSelection& selection) : selection_(&selection) {}

        KernelSelection* selection_;
    };

    // Waits until `kernels` can be active, applies them when no other reading holds them
    // already, and keeps them until the scope ends.
    Scope use(DotProductKernels kernels);

    // Identifies the kernel Tesseract calls right now (for tests that check a switch
    // really happened).
    static std::uintptr_t activeKernelIdentity();

    KernelSelection();
    ~KernelSelection();
    KernelSelection(const KernelSelection&) = delete;
    KernelSelection& operator=(const KernelSelection&) = delete;

private:
    void apply(DotProductKernels kernels);
    bool mayStart(DotProductKernels kernels) const;
    void release();

    std::unique_ptr<tesseract::TessBaseAPI> switcher_;  // only sets the global variable

    std::mutex mutex_;
    std::condition_variable turn_;
    DotProductKernels active_ = DotProductKernels::best;
    std::size_t users_ = 0;
    std::array<std::size_t, 2> waiting_{};
};

}  // namespace platform::vision
