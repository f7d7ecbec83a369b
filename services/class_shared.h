#pragma once
// Objects that all instances of a class share: made when the first instance
// is made and destroyed with the last, so that a later first instance makes
// them anew. A class holds one class_shared member; the count of its live
// instances (the class's instance counter) is kept here.
//
//   class udw_pbl_xref : public udw_pbl_base {
//     using shared = class_shared<udw_pbl_xref, m_popup>;  // the row pop-up
//     shared inv_shared;                                   // joins for its life
//    public:
//     static m_popup* im_popup() { return shared::get(); }
//   };
//
// `Owner` tells the classes apart: two classes that share the same kind of
// object each have their own. `Shared` is default-constructible; a class
// that shares several objects gathers them in one struct. Instances are made
// and destroyed on the user-interface thread only (the widgets that use this).

#include <memory>

template <class Owner, class Shared>
class class_shared {
 public:
  class_shared() {
    if (count_ == 0) object() = std::make_unique<Shared>();
    ++count_;
  }
  ~class_shared() {
    if (--count_ == 0) object().reset();
  }
  class_shared(const class_shared&) = delete;
  class_shared& operator=(const class_shared&) = delete;

  // The shared objects; null while no instance lives.
  static Shared* get() { return object().get(); }
  // The number of live instances.
  static int count() { return count_; }

 private:
  static std::unique_ptr<Shared>& object() {
    static std::unique_ptr<Shared> shared;
    return shared;
  }
  static inline int count_ = 0;
};
