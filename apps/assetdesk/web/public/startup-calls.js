// Runs before the page's script: asks for the app configuration while the script still
// loads, so the native read overlaps the loading; src/providers/startupCalls.ts takes the
// reply. A file of its own, as the policy allows no inline script.
(function () {
  var bridge = window.__TOLVAR__;
  if (!bridge) return;
  var sent = (window.__assetdeskStartup = {});
  ['get_app_config'].forEach(function (command) {
    var reply = bridge.invoke(command, {});
    reply.catch(function () {});
    sent[command] = reply;
  });
})();
