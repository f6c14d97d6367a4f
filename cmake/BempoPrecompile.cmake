# Precompiled headers for the test builds. Qt's and GoogleTest's headers are most of what each
# window file and each test reads, and the same in all of them: one small target per kind
# parses them once, and every target of that kind reuses its header. Builds that ship (Release,
# the packages) go without, so a missing include still shows there.

# The Qt headers the window's files use. Qt's umbrella header would be three times the size,
# and reading it costs each file about as much as parsing the headers it needs.
set(BEMPO_PRECOMPILED_QT_HEADERS
  <QAbstractButton> <QAccessible> <QAction> <QApplication> <QButtonGroup> <QClipboard>
  <QDialog> <QFrame> <QGroupBox> <QIcon> <QKeyEvent> <QLabel> <QLayout> <QLineEdit>
  <QListWidget> <QMainWindow> <QMenu> <QMenuBar> <QMessageBox> <QPainter> <QPalette>
  <QPointer> <QPushButton> <QRadioButton> <QScreen> <QScrollBar> <QString> <QStringList>
  <QStyle> <QTimer> <QWidget> <QWindow>)

# bempo_precompile(<target> <kind>): <kind> is qt (Widgets), qttest (Widgets and Test) or gtest.
function(bempo_precompile target kind)
  if(NOT BEMPO_PRECOMPILE_HEADERS)
    return()
  endif()
  set(pch bempo_pch_${kind})
  if(NOT TARGET ${pch})
    if(kind STREQUAL "qt")
      find_package(Qt6 REQUIRED COMPONENTS Widgets)
      set(headers ${BEMPO_PRECOMPILED_QT_HEADERS})
      set(libraries Qt6::Widgets)
    elseif(kind STREQUAL "qttest")
      find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
      set(headers ${BEMPO_PRECOMPILED_QT_HEADERS} <QtTest> <QSignalSpy>)
      set(libraries Qt6::Widgets Qt6::Test)
    elseif(kind STREQUAL "gtest")
      set(headers <gtest/gtest.h>)
      set(libraries GTest::gtest)
    else()
      message(FATAL_ERROR "bempo_precompile: no kind ${kind}")
    endif()
    set(source "${PROJECT_BINARY_DIR}/precompiled/${kind}.cpp")
    file(WRITE "${source}" "// The precompiled ${kind} headers are built with this empty file.\n")
    add_library(${pch} STATIC "${source}")
    target_link_libraries(${pch} PRIVATE ${libraries})
    bempo_target_settings(${pch})
    target_precompile_headers(${pch} PRIVATE ${headers})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${pch})
endfunction()
