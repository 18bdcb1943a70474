#pragma once
// The building blocks of a report definition: named components, and printable elements
// placed in a band or a region. Geometry is held in millimetres; the plain accessors
// (Left, Top, ...) speak the report's units, as module code sets positions in them.
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace report {

class Block;
class LayoutServices;
class TppRegion;
class TppReport;

class TppComponent {
 public:
  TppComponent(const TppComponent&) = delete;
  TppComponent& operator=(const TppComponent&) = delete;
  virtual ~TppComponent() = default;

  const QString& UserName() const { return name_; }
  // Names are unique (ignoring case) across a report and its child reports; a name in
  // use -> std::invalid_argument.
  void SetUserName(const QString& name);
  TppReport& Report() const { return *report_; }  // the report (or child report) it belongs to
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

 protected:
  TppComponent(TppReport& report, QString name);

 private:
  TppReport* report_;
  QString name_;
  int tag_ = 0;
};

// Where an element is drawn during generation, in millimetres relative to its block.
struct ElementFrame {
  double left = 0, top = 0, width = 0, height = 0;
};

class TppPrintable : public TppComponent {
 public:
  double Left() const;
  double Top() const;
  double Width() const;
  double Height() const;
  void SetLeft(double value);
  void SetTop(double value);
  void SetWidth(double value);
  void SetHeight(double value);

  const QRectF& BoundsMm() const { return bounds_; }
  void SetBoundsMm(double left, double top, double width, double height);
  void SetLeftMm(double left) { bounds_.moveLeft(left); }
  void SetTopMm(double top) { bounds_.moveTop(top); }
  void SetWidthMm(double width) { bounds_.setWidth(width); }
  void SetHeightMm(double height) { bounds_.setHeight(height); }

  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }

  // Placed below the anchor's actual bottom, keeping the designed gap, when the anchor
  // stretches or shifts.
  TppPrintable* ShiftRelativeTo() const { return shiftRelativeTo_; }
  void SetShiftRelativeTo(TppPrintable* anchor) { shiftRelativeTo_ = anchor; }

  TppRegion* ParentRegion() const { return parentRegion_; }

  // Runs when the element is about to print; it may change visibility or geometry.
  std::function<void()> OnPrint;

  // Draws the element into the block and returns the height it took: its design height,
  // or more when it stretches and stretching is allowed.
  virtual double Render(LayoutServices& services, const ElementFrame& frame, bool allowStretch,
                        Block& out) const = 0;
  // Shapes and vertical lines that grow to the bottom of their band.
  virtual bool StretchesWithParent() const { return false; }

  TppPrintable(TppReport& report, QString name) : TppComponent(report, std::move(name)) {}

 private:
  friend class ElementContainer;
  QRectF bounds_;
  bool visible_ = true;
  TppPrintable* shiftRelativeTo_ = nullptr;
  TppRegion* parentRegion_ = nullptr;
};

// Owns the elements of a band or a region, in design order.
class ElementContainer {
 public:
  ElementContainer(const ElementContainer&) = delete;
  ElementContainer& operator=(const ElementContainer&) = delete;

  template <class T>
  T& Add(const QString& name = {}) {
    static_assert(std::is_base_of_v<TppPrintable, T>);
    auto element = std::unique_ptr<T>(new T(owner_, name));
    T& ref = *element;
    adopt(std::move(element));
    return ref;
  }
  const std::vector<std::unique_ptr<TppPrintable>>& Elements() const { return elements_; }

 protected:
  ElementContainer(TppReport& owner, TppRegion* region) : owner_(owner), region_(region) {}
  ~ElementContainer() = default;

 private:
  void adopt(std::unique_ptr<TppPrintable> element);

  TppReport& owner_;
  TppRegion* region_;
  std::vector<std::unique_ptr<TppPrintable>> elements_;
};

}  // namespace report
