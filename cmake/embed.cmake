# Builds tethrane_assets: every picture and font of assets/ compiled into the
# program as a byte array, looked up by file name through embedded_asset().
# The source is regenerated whenever an asset or the generator changes; a new
# or removed asset file re-runs the configure step through the glob.

file(GLOB tethrane_asset_files CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/assets/images/*.png
  ${PROJECT_SOURCE_DIR}/assets/fonts/*.ttf)
list(SORT tethrane_asset_files)

set(tethrane_assets_source ${CMAKE_CURRENT_BINARY_DIR}/generated/embedded_assets_data.cpp)
set(tethrane_assets_generator ${CMAKE_CURRENT_LIST_DIR}/embed_assets.cmake)

# A list cannot pass through one -D argument of a custom command, so the
# paths travel joined by '|', which no asset file name contains.
string(REPLACE ";" "|" tethrane_asset_paths "${tethrane_asset_files}")

add_custom_command(
  OUTPUT ${tethrane_assets_source}
  COMMAND ${CMAKE_COMMAND}
    "-DASSET_FILES=${tethrane_asset_paths}"
    "-DOUTPUT=${tethrane_assets_source}"
    -P ${tethrane_assets_generator}
  DEPENDS ${tethrane_asset_files} ${tethrane_assets_generator}
  COMMENT "Embedding assets"
  VERBATIM)

add_library(tethrane_assets STATIC ${tethrane_assets_source})
target_include_directories(tethrane_assets
  PUBLIC ${PROJECT_SOURCE_DIR}/assets/include
  PRIVATE ${PROJECT_SOURCE_DIR}/src)
