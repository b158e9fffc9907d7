// Runs before the page's script: the program always starts in light mode, whatever
// theme the web view remembers. A file of its own, as the policy allows no inline script.
(function () {
  var root = document.documentElement;
  root.classList.remove('dark');
  root.setAttribute('data-theme', 'light');
  try {
    window.localStorage.setItem('tolvar-theme', 'light');
  } catch (error) {
    // Storage may be unavailable; the page still paints light.
  }
})();
