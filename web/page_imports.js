// The two functions the page gives the game (page_console.cc), named for the
// linker, which checks every function the WebAssembly imports; the page
// itself supplies them (page.js).
mergeInto(LibraryManager.library, {
  page_line: function() {},
  page_write: function() {},
});
