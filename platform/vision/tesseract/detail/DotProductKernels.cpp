#include "platform/vision/tesseract/detail/DotProductKernels.h"

#include <tesseract/baseapi.h>

// Tesseract selects its kernels in a class that its installed headers leave out. These
// two members are exported from libtesseract 5 (SIMDDetect::Update is part of its API,
// the command-line program calls it after setting "dotproduct"); the declaration below
// names only them.
namespace tesseract {
using DotProductFunction = float (*)(const float*, const float*, int);
extern DotProductFunction DotProduct;

class SIMDDetect {
public:
    SIMDDetect();          // detects the processor's features and selects the best kernels
    static void Update();  // applies the "dotproduct" variable
};
}  // namespace tesseract

namespace platform::vision {
namespace {

std::size_t slot(DotProductKernels kernels) { return kernels == DotProductKernels::generic ? 0 : 1; }

DotProductKernels other(DotProductKernels kernels) {
    return kernels == DotProductKernels::generic ? DotProductKernels::best : DotProductKernels::generic;
}

}  // namespace

KernelSelection::KernelSelection() = default;
KernelSelection::~KernelSelection() = default;

void KernelSelection::apply(DotProductKernels kernels) {
    if (!switcher_) switcher_ = std::make_unique<tesseract::TessBaseAPI>();
    if (kernels == DotProductKernels::generic) {
        switcher_->SetVariable("dotproduct", "generic");
        tesseract::SIMDDetect::Update();
    } else {
        switcher_->SetVariable("dotproduct", "auto");
        tesseract::SIMDDetect detectAgain;
    }
}

KernelSelection& KernelSelection::shared() {
    static KernelSelection selection;
    return selection;
}

KernelSelection::Scope::~Scope() {
    if (selection_ != nullptr) selection_->release();
}

KernelSelection::Scope KernelSelection::use(DotProductKernels kernels) {
    std::unique_lock lock(mutex_);
    ++waiting_[slot(kernels)];
    turn_.wait(lock, [&] { return mayStart(kernels); });
    --waiting_[slot(kernels)];
    if (users_ == 0) {
        apply(kernels);
        active_ = kernels;
    }
    ++users_;
    return Scope(*this);
}

// With nobody waiting for the other kernels, a reading joins the running kind or starts
// its own once the others are done. Otherwise the kinds alternate: the kind that ran last
// lets the other one go first.
bool KernelSelection::mayStart(DotProductKernels kernels) const {
    if (waiting_[slot(other(kernels))] == 0) return users_ == 0 || active_ == kernels;
    return users_ == 0 && active_ != kernels;
}

void KernelSelection::release() {
    std::lock_guard lock(mutex_);
    if (--users_ == 0) turn_.notify_all();
}

std::uintptr_t KernelSelection::activeKernelIdentity() {
    return reinterpret_cast<std::uintptr_t>(tesseract::DotProduct);
}

}  // namespace platform::vision
