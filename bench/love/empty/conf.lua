-- An empty game: LOVE's defaults, unpaced as the runner is measured.
function love.conf(t)
  t.window.vsync = 0
end
