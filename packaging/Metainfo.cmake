# Writes the AppStream metainfo from its template: the version, the release
# date and, when a web address is given, the screenshot. Included by the build,
# and run as a script by the test that validates the screenshot's markup:
#   cmake -DTEMPLATE=... -DOUT=... -DVERSION=... -DDATE=... -DSCREENSHOT_URL=... -P Metainfo.cmake
function(dbfview_write_metainfo template out version date screenshot_url)
  set(PROJECT_VERSION ${version})
  set(DBFVIEW_RELEASE_DATE ${date})
  set(DBFVIEW_METAINFO_SCREENSHOTS "")
  if(screenshot_url)
    string(CONCAT DBFVIEW_METAINFO_SCREENSHOTS "  <screenshots>\n"
                  "    <screenshot type=\"default\">\n"
                  "      <caption>A table in the viewer</caption>\n"
                  "      <image>${screenshot_url}</image>\n" "    </screenshot>\n"
                  "  </screenshots>\n")
  endif()
  configure_file(${template} ${out} @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  dbfview_write_metainfo("${TEMPLATE}" "${OUT}" "${VERSION}" "${DATE}" "${SCREENSHOT_URL}")
endif()
