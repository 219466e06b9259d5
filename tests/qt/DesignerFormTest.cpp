// The Designer form of the settings window (forms/Tsetting.ui), read as the XML Designer writes,
// against the window's layout table (Unit1/TsettingLayout.h): the Qt window is laid out by the
// form, the Win32 window by the table, so the two must describe the same window.
#include <gtest/gtest.h>

#include <QFile>
#include <QXmlStreamReader>
#include <map>
#include <string>
#include <vector>

#include "Unit1/TsettingLayout.h"
#include "tests/qt/ControlClass.h"

namespace kobanto {
namespace {

// One <widget> of the form: its class, its parent widget and the properties it sets, each as the
// text of its value (a rectangle as "x,y,width,height").
struct FormWidget {
  std::string className, parent;
  std::map<std::string, std::string> properties;
};

struct Form {
  std::map<std::string, FormWidget> widgets;  // by object name
  std::vector<std::string> tabStops;
};

// The text of the property's value element, a <rect> as "x,y,width,height".
std::string PropertyValue(QXmlStreamReader& xml) {
  std::string value;
  while (xml.readNextStartElement()) {
    if (xml.name() == u"rect") {
      std::string rect;
      while (xml.readNextStartElement()) {
        if (!rect.empty()) rect += ",";
        rect += xml.readElementText().toStdString();
      }
      value = rect;
    } else {
      value = xml.readElementText().toStdString();
    }
  }
  return value;
}

void ReadWidget(QXmlStreamReader& xml, const std::string& parent, Form& form) {
  const std::string name = xml.attributes().value("name").toString().toStdString();
  FormWidget& widget = form.widgets[name];
  widget.className = xml.attributes().value("class").toString().toStdString();
  widget.parent = parent;
  while (xml.readNextStartElement()) {
    if (xml.name() == u"property") {
      const std::string property = xml.attributes().value("name").toString().toStdString();
      widget.properties[property] = PropertyValue(xml);
    } else if (xml.name() == u"widget") {
      ReadWidget(xml, name, form);
    } else {
      xml.skipCurrentElement();
    }
  }
}

Form ReadForm(const char* path) {
  QFile file(QString::fromUtf8(path));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
  Form form;
  QXmlStreamReader xml(&file);
  if (!xml.readNextStartElement() || xml.name() != u"ui") return form;
  while (xml.readNextStartElement()) {
    if (xml.name() == u"widget") {
      ReadWidget(xml, "", form);
    } else if (xml.name() == u"tabstops") {
      while (xml.readNextStartElement())
        form.tabStops.push_back(xml.readElementText().toStdString());
    } else {
      xml.skipCurrentElement();
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return form;
}

std::string Rect(LayoutRect r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.width) +
         "," + std::to_string(r.height);
}

// A property the form may leave out, with the value Qt then gives it.
std::string Property(const FormWidget& widget, const std::string& name, const std::string& unset) {
  auto found = widget.properties.find(name);
  return found == widget.properties.end() ? unset : found->second;
}

std::string Bool(bool value) { return value ? "true" : "false"; }

TEST(DesignerFormTest, TheFormDescribesTheWindowOfTheLayoutTable) {
  const Form form = ReadForm(KOBANTO_SETTINGS_FORM);
  ASSERT_TRUE(form.widgets.contains(std::string(kSettingsWindow.name)));
  const FormWidget& window = form.widgets.at(std::string(kSettingsWindow.name));
  EXPECT_EQ(window.parent, "");
  EXPECT_EQ(Property(window, "geometry", ""), Rect(kSettingsWindow.place));
  EXPECT_EQ(Property(window, "windowTitle", ""), kSettingsWindow.caption);

  // The window and its controls, and no other widget.
  EXPECT_EQ(form.widgets.size(), std::size(kSettingsLayout) + 1);
  std::vector<std::string> tabOrder;
  for (const ControlLayout& row : kSettingsLayout) {
    SCOPED_TRACE(row.name);
    const auto found = form.widgets.find(std::string(row.name));
    ASSERT_NE(found, form.widgets.end());
    const FormWidget& widget = found->second;
    EXPECT_EQ(widget.className, test::QtClassOf(row.kind));
    EXPECT_EQ(widget.parent, row.inGroup ? "GroupBox1" : kSettingsWindow.name);
    EXPECT_EQ(Property(widget, "geometry", ""), Rect(row.bounds));
    EXPECT_EQ(Property(widget, "enabled", "true"), Bool(InitiallyEnabled(row)));
    switch (row.kind) {
      case ControlKind::kGroupBox:
        EXPECT_EQ(Property(widget, "title", ""), row.caption);
        break;
      case ControlKind::kButton:
      case ControlKind::kCheckBox:
      case ControlKind::kRadioButton:
      case ControlKind::kLabel:
        EXPECT_EQ(Property(widget, "text", ""), InitialText(row));
        EXPECT_EQ(Property(widget, "checked", "false"), Bool(InitiallyChecked(row)));
        break;
      case ControlKind::kTrackBar:
        EXPECT_EQ(Property(widget, "minimum", ""), std::to_string(RangeOf(row).minimum));
        EXPECT_EQ(Property(widget, "maximum", ""), std::to_string(RangeOf(row).maximum));
        EXPECT_EQ(Property(widget, "value", ""), std::to_string(InitialPosition(row)));
        break;
      case ControlKind::kSpinEdit:
        EXPECT_EQ(Property(widget, "minValue", ""), std::to_string(RangeOf(row).minimum));
        EXPECT_EQ(Property(widget, "maxValue", ""), std::to_string(RangeOf(row).maximum));
        EXPECT_EQ(Property(widget, "value", ""), std::to_string(InitialPosition(row)));
        EXPECT_EQ(Property(widget, "maxLength", ""), std::to_string(kSpinEditMaxChars));
        break;
      case ControlKind::kEdit:
        EXPECT_EQ(Property(widget, "text", ""), InitialText(row));
        break;
    }
    if (TakesFocus(row.kind)) tabOrder.emplace_back(row.name);
  }
  EXPECT_EQ(form.tabStops, tabOrder);
}

}  // namespace
}  // namespace kobanto
