# Build settings shared by every target: build types, sanitizers and precompiled headers.

# Dev: what ./dev build and ./dev test compile with. No optimisation and no debug information,
# which roughly halves the compile time of the Qt-heavy sources; asserts stay off as in a
# release (QT_NO_DEBUG), so the tests run the code the way users get it.
# (CMake makes an empty entry for the chosen build type first; an empty one gets the default.)
if(NOT CMAKE_CXX_FLAGS_DEV)
  set(CMAKE_CXX_FLAGS_DEV "-O0" CACHE STRING "C++ flags of the Dev build type" FORCE)
endif()
set(CMAKE_EXE_LINKER_FLAGS_DEV "" CACHE STRING "Linker flags of the Dev build type")
set(CMAKE_SHARED_LINKER_FLAGS_DEV "" CACHE STRING "Linker flags of the Dev build type")
set(CMAKE_MODULE_LINKER_FLAGS_DEV "" CACHE STRING "Linker flags of the Dev build type")
set(CMAKE_STATIC_LINKER_FLAGS_DEV "" CACHE STRING "Linker flags of the Dev build type")
mark_as_advanced(CMAKE_CXX_FLAGS_DEV CMAKE_EXE_LINKER_FLAGS_DEV CMAKE_SHARED_LINKER_FLAGS_DEV
                 CMAKE_MODULE_LINKER_FLAGS_DEV CMAKE_STATIC_LINKER_FLAGS_DEV)
# Imported packages know only their own build types; Dev links their release builds.
set(CMAKE_MAP_IMPORTED_CONFIG_DEV RelWithDebInfo Release MinSizeRel None "")

# Each target's sources are compiled in batches of eight, one unit each, so the headers they
# share are parsed and their inline code generated once per batch instead of once per file. So
# a name in an anonymous namespace must be unique within its target, and GCC, which takes the
# batched sources for headers, would warn of every such name used in a type.
option(QUILLET_UNITY "Compile the sources of each target in batches" ON)
if(QUILLET_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  add_compile_options(-Wno-subobject-linkage)
endif()

# mold links the many test programs in a fraction of the default linker's time.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=mold QUILLET_HAVE_MOLD)
if(QUILLET_HAVE_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

option(QUILLET_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(QUILLET_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Coroutines everywhere, so every target compiles with the same flags and can share one
# precompiled header.
qcoro_enable_coroutines()

option(QUILLET_PCH "Precompile the Qt, QCoro and GoogleTest headers" ON)

# One precompiled header for the program's libraries and one for the tests, each built once by
# a small target of its own and reused by every target that uses Qt. GCC takes a precompiled
# header only where every macro defined when it was built is defined the same way: the two
# builders define no more than what every Qt target has (QT_CORE_LIB, QT_NO_DEBUG; the tests
# GoogleTest's too) and get the other modules' headers by include path alone. The headers are
# named with their module (<QtGui/QColor>), so they resolve for every Qt target even where the
# precompiled form is not taken.
if(QUILLET_PCH)
  function(quillet_pch_builder name header)
    add_library(${name} STATIC ${CMAKE_SOURCE_DIR}/cmake/pch/Empty.cpp)
    foreach(module IN ITEMS Qt6::Core Qt6::Gui Qt6::Widgets QCoro6::Core ${ARGN})
      target_include_directories(${name} SYSTEM PRIVATE $<TARGET_PROPERTY:${module},INTERFACE_INCLUDE_DIRECTORIES>)
    endforeach()
    target_compile_definitions(${name} PRIVATE $<TARGET_PROPERTY:Qt6::Core,INTERFACE_COMPILE_DEFINITIONS>)
    target_compile_options(${name} PRIVATE $<TARGET_PROPERTY:Qt6::Core,INTERFACE_COMPILE_OPTIONS>)
    target_precompile_headers(${name} PRIVATE ${header})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF POSITION_INDEPENDENT_CODE ON)
  endfunction()
  quillet_pch_builder(quillet_pch ${CMAKE_SOURCE_DIR}/cmake/pch/Library.h)
  quillet_pch_builder(quillet_test_pch ${CMAKE_SOURCE_DIR}/cmake/pch/Test.h)
  # GoogleTest's own definitions (GTEST_HAS_PTHREAD) come with its target; it brings no Qt.
  target_link_libraries(quillet_test_pch PRIVATE GTest::gtest)
  target_include_directories(quillet_test_pch PRIVATE ${CMAKE_SOURCE_DIR}/tests)
endif()

# True in <out> when <target> links Qt6::Core, directly or through the project's libraries.
function(quillet_uses_qt target out)
  set(seen)
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    if(current MATCHES "^Qt6::(Core|Gui|Widgets)$|^QCoro6::")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(NOT TARGET ${current})
      continue()
    endif()
    get_target_property(imported ${current} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(direct ${current} LINK_LIBRARIES)
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    foreach(next IN LISTS direct interface)
      if(next AND NOT next MATCHES "^\\$<")
        list(APPEND queue ${next})
      endif()
    endforeach()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# The targets that compile something, defined under <dir> and its subfolders, in <out>.
function(quillet_build_targets dir out)
  set(found)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    quillet_build_targets(${sub} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Gives every Qt target defined under <dir> that has no precompiled header of its own (and no
# QUILLET_NO_PCH property) a shared one: the tests' (QUILLET_TEST, set by quillet_add_test) or
# the program's.
function(quillet_reuse_pch dir)
  if(NOT QUILLET_PCH)
    return()
  endif()
  quillet_build_targets(${dir} targets)
  foreach(target IN LISTS targets)
    if(target MATCHES "_pch$")
      continue()
    endif()
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    get_target_property(skip ${target} QUILLET_NO_PCH)
    if(own OR reused OR skip)
      continue()
    endif()
    quillet_uses_qt(${target} qt)
    if(NOT qt)
      continue()
    endif()
    # A target whose flags stop GCC from taking the header fails loudly instead of compiling
    # slowly without it.
    target_compile_options(${target} PRIVATE -Werror=invalid-pch)
    get_target_property(test ${target} QUILLET_TEST)
    if(test)
      target_precompile_headers(${target} REUSE_FROM quillet_test_pch)
    else()
      target_precompile_headers(${target} REUSE_FROM quillet_pch)
    endif()
  endforeach()
endfunction()

# Turns moc off for every target under <dir> none of whose sources (nor the header beside
# each) declares a Qt meta-object. Such a target would still run moc and compile an empty
# mocs_compilation.cpp, with the precompiled header loaded, for nothing. A target with no
# sources of its own (a library of resources only) keeps the empty file as its one source.
function(quillet_trim_automoc dir)
  quillet_build_targets(${dir} targets)
  foreach(target IN LISTS targets)
    get_target_property(automoc ${target} AUTOMOC)
    if(NOT automoc)
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    if(NOT sources)
      continue()
    endif()
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(needed FALSE)
    foreach(source IN LISTS sources)
      if(source MATCHES "^\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir})
      set(candidates ${source})
      if(source MATCHES "\\.cpp$")
        string(REGEX REPLACE "\\.cpp$" ".h" header ${source})
        list(APPEND candidates ${header})
      endif()
      foreach(file IN LISTS candidates)
        if(EXISTS ${file})
          file(STRINGS ${file} declares REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
          if(declares)
            set(needed TRUE)
            break()
          endif()
        endif()
      endforeach()
      if(needed)
        break()
      endif()
    endforeach()
    if(NOT needed)
      set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    endif()
  endforeach()
endfunction()
